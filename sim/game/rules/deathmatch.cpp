/*
 * Runs a free-for-all in two phases: a start countdown with input off, then play until a mind has
 * enough kills. OnInit creates the minds and their first spawns, ObjectDied keeps the kills and
 * deaths on the minds and queues each respawn, and Update looks for a winner in those counts.
 */
#include "sim/game/rules/deathmatch.h"

#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/state/frame.h"

#include <stdexcept>

namespace sim {

GameRulesState_Deathmatch& Deathmatch::State() {
    return Rules::State().deathmatch;
}

bool Deathmatch::OnInit() {
    if (!StartGate()) return false;
    const auto* extra = Rules::ExtraData<DeathmatchExtraData>();
    // A negative `addBots` counts as 0.
    const int addBots = extra != nullptr && extra->addBots > 0 ? extra->addBots : 0;
    // Throws on an unfit map or too many minds before anything in the match has changed.
    const auto& points = Rules::RequireFreeForAll(addBots);
    GameRulesData::OnInit();
    Rules::ClearPlayerStates();
    State() = GameRulesState_Deathmatch{};
    State().stateUnionType = GameRulesState_Deathmatch_UnionType::GameStart;
    State().stateUnion.gameStart.timeUntilPlaying = gameStartDelay;
    // Each mind, bots included, is loyal to itself, so IsFriendly holds only between a mind and
    // itself. The spawn delay equals the start countdown.
    Rules::CreateFreeForAllMinds(points, addBots, nullptr, gameStartDelay,
                                 [](Mind* mind) { mind->Fields.alignment = Alignment::Deathmatch(mind->GetRef()); });
    return true;
}

bool Deathmatch::IsFriendly(const Alignment& p1, const Alignment& p2) const {
    if (!p1.hasValue || !p2.hasValue) return false;
    return p1.state.deathmatch.loyalTo == p2.state.deathmatch.loyalTo;
}

void Deathmatch::Update() {
    auto& state = State();
    switch (state.stateUnionType) {
    case GameRulesState_Deathmatch_UnionType::Playing:
        break;
    case GameRulesState_Deathmatch_UnionType::GameStart:
        Rules::G().EnableInput = false;
        state.stateUnion.gameStart.timeUntilPlaying -= Rules::F().DeltaTime();
        // Zero is enough here: a delay of 1 with ticks of 0.25 ends on the fourth Update.
        if (state.stateUnion.gameStart.timeUntilPlaying <= kit::FP::Zero) {
            state.stateUnionType = GameRulesState_Deathmatch_UnionType::Playing;
            Rules::G().EnableInput = true;
        }
        break;
    default:
        throw std::runtime_error("");
    }
    // Asked during the countdown too. A goal of 0 is met by a mind without kills.
    const auto winner = Winner();
    if (!winner) return;
    EndGame();
    Rules::F().Events().GameEnded_Deathmatch(*winner);
}

// Slot order beats the higher count: with a goal of 10, slot 2 with 10 kills wins over slot 5 with
// 12.
std::optional<EntityRefMind> Deathmatch::Winner() const {
    for (Mind* mind : Rules::AllMinds())
        if (mind->Fields.GameRulesState.Deathmatch.kills >= playToScore) return mind->GetRef();
    return std::nullopt;
}

void Deathmatch::ObjectDied(Entity* what, Mind* killer) {
    GameRulesData::ObjectDied(what, killer);
    auto* dead = CastTo<sim::Character>(what);
    if (dead == nullptr) return;
    Mind* mind = Rules::MindOf(dead);
    // The kill is credited before the test for the victim's mind, so a hero without a mind still
    // counts for its killer, though it gets no death and no respawn. Killing oneself earns
    // nothing.
    if (killer != nullptr && killer->GetRef() != dead->Fields.Mind) killer->Fields.GameRulesState.Deathmatch.kills += 1;
    if (mind == nullptr) return;
    mind->Fields.GameRulesState.Deathmatch.deaths += 1;
    const auto& points = Rules::RequireMap().deathmatchData.spawnPoints;
    Rules::CreatePendingSpawn(mind->GetRef(), Rules::RandomPoint(points, "spawn points"), respawnTime);
}

} // namespace sim
