/*
 * Runs a round-based match as a cycle of three phases: RoundStart counts down with input off,
 * Playing lasts until a reason to end the round is found, and RoundEnd waits before the next
 * countdown. OnInit checks the configuration, creates the minds and starts the first countdown;
 * Update then moves the clocks and the phase on. The object holds configuration, while scores,
 * round number and phase live in the frame's globals behind State(), which is why const methods
 * can change the match. BombInputs alters the bomb object itself, and Update notices that through
 * RoundBomb.
 */
#include "sim/game/rules/bomb_defusal.h"

#include "platform/kit/log.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/rules/bomb_access.h"
#include "sim/game/rules/team_modes.h"
#include "sim/game/rules/world_services.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/frame.h"

#include <stdexcept>

namespace sim {

namespace {

using RoundType = GameRulesState_BombDefusalRoundStateType;

Alignment TeamAlignment(std::int32_t team) {
    return Alignment::BombDefusal(team);
}

constexpr const char* PointsName = "bomb defusal spawn points";

// The phases share storage: Update reads the tag through `Playing.stateType` whichever phase is
// active. Entering a phase therefore gives up the fields of the previous one, and tag and time
// must be written together.
void SetRoundStart(GameRulesState_BombDefusalRoundState& state, kit::FP time) {
    state.RoundStart.stateType = RoundType::RoundStart;
    state.RoundStart.TimeUntilPlaying = time;
}

void SetRoundEnd(GameRulesState_BombDefusalRoundState& state, kit::FP time, BombDefusal::Reason reason) {
    state.RoundEnd.stateType = RoundType::RoundEnd;
    state.RoundEnd.TimeUntilRoundStart = time;
    state.RoundEnd.reason = reason;
}

} // namespace

// FirstTo 3 needs 3 rounds; BestOf 5 needs (5 + 1) / 2 = 3. A goal type outside the enumeration
// falls out of the switch and reaches the throw.
std::int32_t BombDefusal::ScoreGoal::Threshold() const {
    switch (goalType) {
    case GoalType::FirstTo:
        return value;
    case GoalType::BestOf:
        return (value + 1) / 2;
    }
    throw std::runtime_error("Unhandled goalType " + std::to_string(static_cast<std::int32_t>(goalType)));
}

// Refers into the globals of the current frame, so fetch it again in each tick instead of keeping
// it.
GameRulesState_BombDefusal& BombDefusal::State() {
    return Rules::State().BombDefusal;
}

BombDefusal* BombDefusal::Template() {
    return Rules::Configured<BombDefusal>();
}

void BombDefusal::Validate() const {
    Rules::ValidateTeamCount(*this, teams.size());
    (void)scoreGoal.Threshold();
}

// `teamIdx` is the position in `teams`, not in the result, so it still fits the score array: sides
// attacking, defending, attacking give the indices 0 and 2. The capacity bound keeps push_back
// within the fixed room.
BombDefusal::TeamEntries BombDefusal::AttackingTeams() const {
    TeamEntries entries;
    for (std::size_t i = 0; i < teams.size() && i < entries.capacity(); ++i)
        if (teams[i].side == Side::Attacking) entries.push_back({teams[i].link, static_cast<std::int32_t>(i)});
    return entries;
}

BombDefusal::TeamEntries BombDefusal::DefendingTeams() const {
    TeamEntries entries;
    for (std::size_t i = 0; i < teams.size() && i < entries.capacity(); ++i)
        if (teams[i].side == Side::Defending) entries.push_back({teams[i].link, static_cast<std::int32_t>(i)});
    return entries;
}

BombDefusal::Side BombDefusal::CheckedSide(Side side) {
    if (side != Side::Attacking && side != Side::Defending)
        throw std::runtime_error("Unhandled side " + std::to_string(static_cast<std::int32_t>(side)));
    return side;
}

// Without CheckedSide, a value outside the enumeration would be answered with the defenders.
BombDefusal::TeamEntries BombDefusal::TeamsOf(Side side) const {
    return CheckedSide(side) == Side::Attacking ? AttackingTeams() : DefendingTeams();
}

// An index outside `teams`, such as -1, belongs to neither side, so callers may pass a mind's team
// index unchecked.
bool BombDefusal::SideOf(std::int32_t teamIdx, Side side) const {
    return teamIdx >= 0 && static_cast<std::size_t>(teamIdx) < teams.size() &&
           teams[static_cast<std::size_t>(teamIdx)].side == side;
}

std::optional<std::int32_t> BombDefusal::TeamIdx(const Mind* mind) {
    return TeamModes::TeamOf(mind);
}

// Bots fill the slots of players who have not joined, and `addBots` come on top: 10 slots with 6
// joined and 2 added make 4 + 2 = 6 bots. The sum for the mind limit is taken in 64 bits so that a
// large `addBots` cannot wrap.
bool BombDefusal::OnInit() {
    if (!StartGate()) return false;
    // The checks that throw come before the first change to the match, so a refused configuration
    // leaves no permanents or minds behind.
    Validate();
    TeamModes::RequireTeamPoints(Rules::RequireMap().bombDefusalData, static_cast<int>(teams.size()), PointsName);
    const auto* extra = Rules::ExtraData<BombDefusalExtraData>();
    const int joined = Rules::JoinedPlayers();
    TeamModes::RequireMindRoom(joined, std::int64_t{Rules::F().PlayerCount()} - joined +
                                           (extra != nullptr ? extra->addBots : 0));
    Rules::RequireWaypointsForBots(Rules::F().PlayerCount() - joined + (extra != nullptr ? extra->addBots : 0));
    GameRulesData::OnInit();
    auto& state = State();
    state.teamScores = TeamScores{};
    state.roundNumber = 1;
    Frame& f = Rules::F();
    // The order matters: player minds must exist before AssignTeams can place them, and spawns are
    // prepared last, when the bots have joined their teams too.
    const int created = TeamModes::CreatePlayerMinds();
    AssignTeams();
    AddBotsToTeams(f.PlayerCount() - created + (extra != nullptr ? extra->addBots : 0));
    SetRoundStart(state.roundState, roundStartTime);
    // Input stays off until Update enters Playing, and EndRoundIfApplicable turns it off again.
    Rules::G().EnableInput = false;
    PrepareToSpawnEveryone(roundStartTime);
    f.Events().RoundStarted();
    return true;
}

void BombDefusal::AssignTeams() const {
    TeamModes::AssignBlocks(static_cast<int>(teams.size()), &TeamAlignment);
    TeamModes::ShuffleTeams();
}

void BombDefusal::AddBotsToTeams(int count) const {
    TeamModes::AddBotsToTeams(count, static_cast<int>(teams.size()), &TeamAlignment);
}

void BombDefusal::PrepareToSpawnEveryone(kit::FP delay) const {
    TeamModes::PrepareToSpawnEveryone(delay, static_cast<int>(teams.size()), Rules::RequireMap().bombDefusalData,
                                      PointsName);
}

// Compares team indices, not sides: two attacking teams are not friendly to each other. A missing
// alignment is friendly to nobody.
bool BombDefusal::IsFriendly(const Alignment& p1, const Alignment& p2) const {
    return p1.hasValue && p2.hasValue && p1.state.bombDefusal.TeamIdx == p2.state.bombDefusal.TeamIdx;
}

// Runs in each Update whatever the phase, so a newly spawned hero gets its team's effects without
// a spawn hook. ReturnExisting is what keeps this repetition from piling up copies. Heroes without
// a valid team are passed over.
void BombDefusal::UpdateCharacters() const {
    auto characters = Rules::F().GetAllCharacters();
    while (characters.Next()) {
        const auto team = TeamIdx(Rules::MindOf(characters.Current));
        if (!team || *team < 0 || static_cast<std::size_t>(*team) >= teams.size()) continue;
        for (const auto& link : teams[static_cast<std::size_t>(*team)].alwaysApplyEffects)
            World::AddEffect(characters.Current, LinkedAsset(link), Entity::BehaviorIfAlreadyExists::ReturnExisting);
    }
}

// Null outside Playing, when the object is gone, or when it has no bomb behaviour. The phase test
// must come first, because in another phase the bytes of `bomb` belong to other fields.
Behavior_Bomb* BombDefusal::RoundBomb() const {
    const auto& round = State().roundState;
    if (round.Playing.stateType != RoundType::Playing) return nullptr;
    ActiveObject* object = Rules::F().GetActiveObject(round.Playing.bomb);
    return object != nullptr ? BombAccess::StateOf(&object->_entity) : nullptr;
}

void BombDefusal::Update() {
    UpdateCharacters();
    auto& state = State();
    auto& round = state.roundState;
    const kit::FP dt = Rules::F().DeltaTime();
    // Clocks advance first, then the second switch acts on the new values within the same tick. A
    // phase entered there is first counted down or judged in the next Update.
    switch (round.Playing.stateType) {
    case RoundType::Playing:
        if (round.Playing.secondsRemaining.HasValue())
            round.Playing.secondsRemaining = round.Playing.secondsRemaining.Value() - dt;
        break;
    case RoundType::RoundEnd:
        round.RoundEnd.TimeUntilRoundStart -= dt;
        break;
    case RoundType::RoundStart:
        round.RoundStart.TimeUntilPlaying -= dt;
        break;
    default:
        throw std::runtime_error("unhandled state " +
                                 std::to_string(static_cast<std::int32_t>(round.Playing.stateType)));
    }
    switch (round.Playing.stateType) {
    case RoundType::Playing:
        // Planting removes the round timer for the rest of the round. This must precede
        // EndRoundIfApplicable: if the bomb is planted in the tick in which the timer reaches
        // zero, the round goes on instead of ending as TimerExpired.
        if (BombAccess::Type(RoundBomb()) == BombAccess::StateType::Planted && RoundBomb() != nullptr)
            round.Playing.secondsRemaining.Reset();
        EndRoundIfApplicable();
        break;
    case RoundType::RoundStart:
        // Strictly below zero: with a time of 1 and ticks of 0.25 the countdown is exactly 0 after
        // four ticks, and play starts on the fifth.
        if (round.RoundStart.TimeUntilPlaying < kit::FP::Zero) {
            // The whole phase is reset before RespawnBomb, which stores the new bomb reference in
            // it; the other way round the reset would wipe that reference.
            round.Playing = GameRulesState_BombDefusalRoundState_Playing{};
            round.Playing.stateType = RoundType::Playing;
            round.Playing.secondsRemaining = roundTimerInSeconds;
            RespawnBomb();
            Rules::G().EnableInput = true;
        }
        break;
    case RoundType::RoundEnd:
        if (round.RoundEnd.TimeUntilRoundStart < kit::FP::Zero) {
            Rules::F().Events().RoundStarted();
            SetRoundStart(round, roundStartTime);
            state.roundNumber += 1;
            // PreRoundCleanup destroys pending spawns, so it has to run before
            // PrepareToSpawnEveryone creates those of the new round.
            PreRoundCleanup();
            PrepareToSpawnEveryone(roundStartTime);
        }
        break;
    default:
        throw std::runtime_error("No BombDefusalState is active");
    }
    if (!IsGameOver()) return;
    EndGame();
    // Several teams can win at once, since a round scores for the whole side; the references left
    // over stay default.
    const TeamLinks winners = GetWinningTeams();
    AssetRef<TeamData> refs[4];
    for (std::size_t i = 0; i < winners.size() && i < 4; ++i) refs[i] = AssetRef<TeamData>(LinkedAsset(winners[i]));
    Rules::F().Events().GameEnded_BombDefusal(refs[0], refs[1], refs[2], refs[3]);
}

// `output` must be empty on entry: the second pass, which admits bots, runs only if the list is
// still empty after the first. With two human and three bot attackers the result holds the humans'
// two positions. Pending spawns count as well as heroes, so a mind still waiting to appear can
// supply a point.
void BombDefusal::AppendBombSpawnPoints(Framelike& f, std::vector<kit::FPVector2>& output) const {
    auto pass = [&](bool humansOnly) {
        auto admits = [&](const Mind* mind) {
            if (mind == nullptr || (humansOnly && !MindOps::TemplateIs<PlayerMind>(mind))) return false;
            const auto team = TeamIdx(mind);
            return team && SideOf(*team, Side::Attacking);
        };
        auto spawns = f.GetAllImpendingSpawns();
        while (spawns.Next())
            if (admits(f.GetMind(spawns.Current->Fields.WhoToSpawn)))
                output.push_back(spawns.Current->Transform2D.Position);
        auto characters = f.GetAllCharacters();
        while (characters.Next())
            if (admits(f.GetMind(characters.Current->Fields.Mind)))
                output.push_back(characters.Current->Transform2D.Position);
    };
    pass(true);
    if (output.empty()) pass(false);
}

void BombDefusal::RespawnBomb() const {
    std::vector<kit::FPVector2>& points = bombSpawnPoints_;
    points.clear();
    AppendBombSpawnPoints(Rules::F(), points);
    // The upper bound is exclusive, as the result is used directly as an index: three points give
    // 0 to 2. On the empty path `i` goes unused.
    const std::int32_t i = Rules::G().Rand.BiasedBetween(0, static_cast<std::int32_t>(points.size()));
    if (points.empty()) {
        kit::Log::Warn("No attacker is left to carry the bomb; the round goes on without one");
        // RoundBomb then answers null. If there are still no attacking heroes at the next Update,
        // the round ends as EliminatedAttackers, or as EliminatedDefenders if that side has none
        // either.
        State().roundState.Playing.bomb = EntityRefActiveObject{};
        return;
    }
    // The setup borrows pointers to this object's configuration instead of copying it.
    World::ObjectSetup setup;
    setup.position = points[static_cast<std::size_t>(i)];
    setup.viewName = &bomb.autoPopulatedByClient.viewName;
    setup.collisionLayer = bomb.autoPopulatedByClient.collisionLayer;
    setup.collider = bomb.collider;
    setup.mass = kit::FP::One;
    setup.material = &bomb.physicsMaterial;
    setup.isTrigger = true;
    setup.components = &bomb.behaviors;
    State().roundState.Playing.bomb = World::SpawnActiveObject(setup)->GetRef();
}

// The order of the tests decides ties. Defenders are tested before attackers, so if both sides are
// dead the attackers win. A planted bomb keeps the round open after the last attacker dies,
// because it can still explode or be defused.
std::optional<BombDefusal::Reason> BombDefusal::RoundEndReason() const {
    const auto& playing = State().roundState.Playing;
    if (playing.stateType == RoundType::Playing && playing.secondsRemaining.HasValue() &&
        playing.secondsRemaining.Value() <= kit::FP::Zero)
        return Reason::TimerExpired;
    const Behavior_Bomb* b = RoundBomb();
    const BombAccess::StateType type = BombAccess::Type(b);
    if (b != nullptr && type == BombAccess::StateType::Defused) return Reason::BombDefused;
    if (b != nullptr && type == BombAccess::StateType::Exploded) return Reason::BombExploded;
    if (!AnyPlayersAlive(Side::Defending)) return Reason::EliminatedDefenders;
    if ((b != nullptr && type == BombAccess::StateType::Planted) || AnyPlayersAlive(Side::Attacking))
        return std::nullopt;
    return Reason::EliminatedAttackers;
}

BombDefusal::Side BombDefusal::WinningSide(Reason reason) {
    switch (reason) {
    case Reason::TimerExpired:
    case Reason::BombDefused:
    case Reason::EliminatedAttackers:
        return Side::Defending;
    case Reason::BombExploded:
    case Reason::EliminatedDefenders:
        return Side::Attacking;
    }
    throw std::runtime_error("Unhandled reason " + std::to_string(static_cast<std::int32_t>(reason)));
}

// Counts heroes on the map only; a mind whose spawn is still pending does not keep its side alive.
bool BombDefusal::AnyPlayersAlive(Side side) const {
    auto characters = Rules::F().GetAllCharacters();
    while (characters.Next()) {
        const auto team = TeamIdx(Rules::MindOf(characters.Current));
        if (team && SideOf(*team, side)) return true;
    }
    return false;
}

// Scores first, then asks whether the goal is reached. On the deciding round neither RoundEnded
// nor the RoundEnd phase follows: the phase stays Playing and Update goes on to end the game.
void BombDefusal::EndRoundIfApplicable() const {
    const auto reason = RoundEndReason();
    if (!reason) return;
    const Side side = WinningSide(*reason);
    (void)CheckedSide(side);
    auto& scores = State().teamScores.Scores;
    for (std::size_t i = 0; i < teams.size() && i < static_cast<std::size_t>(TeamScores::ScoresSize); ++i)
        if (teams[i].side == side) scores[i] += 1;
    if (!IsGameOver()) {
        Rules::F().Events().RoundEnded();
        SetRoundEnd(State().roundState, roundEndTime, *reason);
    }
    Rules::G().EnableInput = false;
}

BombDefusal::TeamLinks BombDefusal::GetWinningTeams() const {
    TeamLinks winners;
    for (const std::int32_t i : TeamModes::TeamsAtGoal(State().teamScores, teams.size(), scoreGoal.Threshold()))
        winners.push_back(teams[static_cast<std::size_t>(i)].link);
    return winners;
}

// A hero killed by its own mind, or without a killer, adds a death but no kill; killing a teammate
// does count as a kill. These numbers do not decide the match, which goes by team scores.
void BombDefusal::ObjectDied(Entity* what, Mind* killer) {
    GameRulesData::ObjectDied(what, killer);
    auto* dead = CastTo<sim::Character>(what);
    if (dead == nullptr) return;
    if (killer != nullptr && killer->GetRef() != dead->Fields.Mind)
        killer->Fields.GameRulesState.BombDefusal.kills += 1;
    if (Mind* mind = Rules::MindOf(dead)) mind->Fields.GameRulesState.BombDefusal.deaths += 1;
}

namespace BombInputs {

namespace {

// Serves both inputs, which need `progressInSeconds` and `bomb` members. Releasing drops the
// progress, so separate holds do not add up.
template <class Input>
void Progress(Input& input, bool pressed, bool plant) {
    if (!pressed) {
        input.progressInSeconds.Reset();
        return;
    }
    if (!input.progressInSeconds.HasValue()) input.progressInSeconds = kit::FP::Zero;
    // The tick of the press counts already: with a needed time of 1 and ticks of 0.25 the bomb
    // changes on the fourth held tick. The progress is kept afterwards, so further holding repeats
    // the change.
    input.progressInSeconds = input.progressInSeconds.Value() + Rules::F().DeltaTime();
    ActiveObject* object = Rules::F().GetActiveObject(input.bomb);
    Behavior_Bomb* bomb = object != nullptr ? BombAccess::StateOf(&object->_entity) : nullptr;
    if (bomb == nullptr) return;
    const auto needed = plant ? BombAccess::PlantTime(bomb) : BombAccess::DefuseTime(bomb);
    if (!needed || input.progressInSeconds.Value() < *needed) return;
    if (plant)
        BombAccess::SetPlanted(bomb);
    else
        BombAccess::SetDefused(bomb);
}

} // namespace

void UpdatePlant(Character_Input_State& state, sim::Character* character, bool pressed) {
    (void)character;
    Progress(state.plantBomb, pressed, true);
}

void UpdateDefuse(Character_Input_State& state, sim::Character* character, bool pressed) {
    (void)character;
    Progress(state.defuseBomb, pressed, false);
}

} // namespace BombInputs

} // namespace sim
