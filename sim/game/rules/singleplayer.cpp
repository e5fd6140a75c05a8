/*
 * Runs a scripted scenario for player 0 against the map's bots and ends it once an objective or a
 * failure condition is complete. The objective assets hold settings, while their progress sits in
 * the State of a frame entity, which is handed to the const asset on each call. OnInit validates,
 * creates the player's mind, stores the spawn point that SpawnPlayer reads, and then spawns heroes
 * and creates the objective entities. Update advances the progress of both kinds before it asks
 * Won and Lost. ObjectDied brings the player back as long as neither of them holds.
 */
#include "sim/game/rules/singleplayer.h"

#include "platform/kit/log.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/rules/world_services.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/frame.h"

#include <stdexcept>

namespace sim {

namespace {

// Applies to each of the two lists on its own. The message in Validate spells the number out, so a
// change here needs one there too.
constexpr std::size_t ObjectiveLimit = 8;

// The same asset types serve as objectives and as failure conditions; the entity type Kind alone
// tells them apart. A link without an asset still gets an entity, but no Initialize call.
template <class Kind>
void CreateObjectives(const std::vector<SingleplayerObjectiveTemplateLink>& links) {
    for (const auto& link : links) {
        Kind* entity = Rules::F().template Create<Kind>();
        if (entity == nullptr) return;
        SingleplayerObjectiveTemplate* objective = LinkedAsset(link);
        entity->Fields.Data._Template.SetAsset(objective);
        if (objective != nullptr) objective->Initialize(entity->Fields.Data.State);
    }
}

template <class Kind>
void UpdateObjectives() {
    auto all = Rules::F().template GetAll<Kind>();
    while (all.Next())
        if (auto* objective = ReferencedAsset(all.Current->Fields.Data._Template))
            objective->Update(all.Current->Fields.Data.State);
}

template <class Kind>
bool AnyComplete() {
    bool complete = false;
    auto all = Rules::F().template GetAll<Kind>();
    // IsComplete stands to the left of the ||, so it still runs for the remaining entities after
    // one has reported true.
    while (all.Next())
        if (auto* objective = ReferencedAsset(all.Current->Fields.Data._Template))
            complete = objective->IsComplete(all.Current->Fields.Data.State) || complete;
    return complete;
}

} // namespace

void TimeElapses::Update(SingleplayerObjective_State& state) const {
    state.TimeElapses.Elapsed += Rules::F().DeltaTime();
}

// Reaching the limit exactly is enough: with seconds at 2 and ticks of 0.5, the fourth Update
// completes it.
bool TimeElapses::IsComplete(SingleplayerObjective_State& state) const {
    return state.TimeElapses.Elapsed >= seconds;
}

// Stops at the first living member that matches. A team that has no matching member at all
// therefore counts as dead, even if it never had one.
bool TeamDies::IsComplete(SingleplayerObjective_State& state) const {
    (void)state;
    BehaviorTemplate* filter = LinkedAsset(onlyMembersWithThis);
    auto characters = Rules::F().GetAllCharacters();
    while (characters.Next()) {
        sim::Character* character = characters.Current;
        // Passing the entity selects the Entity overload of IsAlive, under which an active hero
        // without a health behaviour still counts as living.
        if (!World::IsAlive(&character->_entity)) continue;
        const Mind* mind = Rules::MindOf(character);
        // Heroes without a mind or an alignment belong to no team, and the team may be read from
        // the union only once hasValue is known to be true.
        if (mind == nullptr || !mind->Fields.alignment.hasValue ||
            mind->Fields.alignment.state.singleplayer.Team != team)
            continue;
        if (filter == nullptr || Entity::HasComponent(&character->_entity, filter->Guid())) return false;
    }
    return true;
}

GameRulesState_Singleplayer& Singleplayer::State() {
    return Rules::State().singleplayer;
}

void Singleplayer::Validate() const {
    if (objectives.size() > ObjectiveLimit || failureConditions.size() > ObjectiveLimit)
        throw std::invalid_argument(
            kit::Format("{0} '{1}': objectives and failureConditions hold at most 8 each", ClassName(), Guid()));
}

bool Singleplayer::OnInit() {
    Frame& f = Rules::F();
    // Until player 0 has data, the method reports false and has created nothing.
    if (f.GetPlayerData(0) == nullptr) return false;
    Validate();
    const MapExtraData& map = Rules::RequireMap();
    Mind* mind = Rules::CreatePlayerMind(0, Alignment::Singleplayer(Alignment_Union_Singleplayer_Team::Friend));
    // Kept in the game state because SpawnPlayer reads it now and again at each respawn, so it
    // must be set before the first call.
    State().spawnPosition = map.singleplayerData.spawnPoint;
    State().spawnRotation = map.singleplayerData.spawnPointRotation;
    SpawnPlayer(mind);
    SpawnBots();
    CreateObjectives<SingleplayerObjectiveEntity>(objectives);
    CreateObjectives<SingleplayerFailureConditionEntity>(failureConditions);
    return true;
}

void Singleplayer::SpawnPlayer(Mind* mind) const {
    sim::Character* hero = World::SpawnCharacter(mind->GetRef(), State().spawnPosition, State().spawnRotation);
    if (hero != nullptr) hero->Transform2D.Rotation = Rules::RequireMap().singleplayerData.spawnPointRotation;
}

void Singleplayer::SpawnBots() const {
    for (const auto& bot : Rules::RequireMap().singleplayerData.bots) {
        Mind* mind = Rules::F().CreateMindWithNullCheck();
        // Template, body, team and loadout are written before the spawn, because SpawnCharacter
        // receives just the mind's reference and works from what the mind holds by then.
        MindOps::SetTemplate(mind, LinkedAsset(bot.mind));
        MindOps::SetCharacterTemplate(mind, Heroes::Find(bot.body));
        mind->Fields.alignment = Alignment::Singleplayer(bot.team);
        MindOps::InitializeLoadout(mind);
        sim::Character* hero = World::SpawnCharacter(mind->GetRef(), bot.position, bot.rotation);
        // AddEffect ignores a null hero or effect, so a failed spawn needs no test of its own
        // here.
        for (const auto& link : bot.behaviors) World::AddEffect(hero, LinkedAsset(link));
    }
}

// A side without an alignment is friendly to nobody, so two minds that both lack one are not
// friends either.
bool Singleplayer::IsFriendly(const Alignment& p1, const Alignment& p2) const {
    return p1.hasValue && p2.hasValue && p1.state.singleplayer.Team == p2.state.singleplayer.Team;
}

bool Singleplayer::Won() const {
    return AnyComplete<SingleplayerObjectiveEntity>();
}

bool Singleplayer::Lost() const {
    return AnyComplete<SingleplayerFailureConditionEntity>();
}

void Singleplayer::Update() {
    UpdateObjectives<SingleplayerObjectiveEntity>();
    UpdateObjectives<SingleplayerFailureConditionEntity>();
    // A win takes precedence: if an objective and a failure condition complete in the same tick,
    // Lost is not even asked and the event reports true.
    const bool won = Won();
    if (!won && !Lost()) return;
    EndGame();
    Rules::F().Events().GameEnded_Singleplayer(won);
}

void Singleplayer::ObjectDied(Entity* what, Mind* killer) {
    GameRulesData::ObjectDied(what, killer);
    auto* dead = CastTo<sim::Character>(what);
    if (dead == nullptr) return;
    Mind* mind = Rules::MindOf(dead);
    // Bots stay dead; only a player's mind gets a new hero. Progress is read afresh here, so a
    // death that itself completes a TeamDies condition for the player's team also prevents the
    // respawn.
    if (mind == nullptr || !MindOps::TemplateIs<PlayerMind>(mind) || Won() || Lost()) return;
    SpawnPlayer(mind);
}

} // namespace sim
