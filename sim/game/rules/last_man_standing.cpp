/*
 * Runs a free-for-all with limited lives, decided by the placement in each mind's statistics.
 * OnInit starts every mind at the total number of minds, ObjectDied lowers the value for those
 * still in play whenever a mind runs out of lives, and Update ends the game once a mind holds
 * placement 1. That check runs only in the Playing state, which follows the RoundStart countdown.
 */
#include "sim/game/rules/last_man_standing.h"

#include "platform/kit/log.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/minds/training_ai_mind.h"
#include "sim/game/rules/world_services.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/frame.h"

#include <stdexcept>

namespace sim {

GameRulesState_LastManStanding& LastManStanding::State() {
    return Rules::State().lastManStanding;
}

bool LastManStanding::OnInit() {
    if (!StartGate()) return false;
    Frame& f = Rules::F();
    const auto* extra = Rules::ExtraData<LastManStandingExtraData>();
    const int addBots = extra != nullptr && extra->addBots > 0 ? extra->addBots : 0;
    // This and the map check below throw before anything is created, so a refused match leaves no
    // permanents, effects or minds behind.
    const auto& points = Rules::RequireFreeForAll(addBots, LinkedAsset(overrideBotMind));
    const MapExtraData& map = Rules::RequireMap();
    GameRulesData::OnInit();
    const auto& circles = map.lastManStandingData.deathCircleSpawnPoints;
    const std::int32_t d = Rules::G().Rand.BiasedBetween(0, static_cast<std::int32_t>(circles.size()));
    // Read before the effects are cast, so that it tells whether a circle existed beforehand.
    const bool hadCircle = TrainingAIMind::DeathCircle() != EntityRef::None;
    if (!circles.empty()) {
        const kit::FPVector2 point = circles[static_cast<std::size_t>(d)];
        for (const auto& effect : spawnDeathCircle) World::CastEffect(effect, {}, {}, point, {}, {});
    }
    TrainingAIMind::UpdateDeathCircleEntityRef(hadCircle);
    Rules::ClearPlayerStates();
    f.Events().RoundStarted();
    Rules::G().EnableInput = false;
    auto& state = State();
    state.state = GameRulesState_LastManStandingStateType::RoundStart;
    state.timeUntilPlaying = gameStartDelay;
    // The spawn delay equals timeUntilPlaying and both count down from this tick on, so input
    // opens in the tick the heroes appear.
    Rules::CreateFreeForAllMinds(points, addBots, LinkedAsset(overrideBotMind), gameStartDelay, [this](Mind* mind) {
        // Loyalty to its own reference makes each mind friendly to nobody but itself.
        mind->Fields.alignment = Alignment::LastManStanding(mind->GetRef());
        mind->Fields.GameRulesState.LastManStanding.livesRemaining = livesPerPlayer;
    });
    // Placement waits until here because it needs the final number of minds, bots included.
    const Rules::MindList minds = Rules::AllMinds();
    for (Mind* mind : minds)
        mind->Fields.GameRulesState.LastManStanding.placement = static_cast<std::int16_t>(minds.size());
    return true;
}

bool LastManStanding::IsFriendly(const Alignment& p1, const Alignment& p2) const {
    if (!p1.hasValue || !p2.hasValue) return false;
    return p1.state.lastManStanding.loyalTo == p2.state.lastManStanding.loyalTo;
}

void LastManStanding::Update() {
    auto& state = State();
    switch (state.state) {
    case GameRulesState_LastManStandingStateType::RoundStart:
        state.timeUntilPlaying -= Rules::F().DeltaTime();
        if (state.timeUntilPlaying <= kit::FP::Zero) {
            Rules::G().EnableInput = true;
            state.state = GameRulesState_LastManStandingStateType::Playing;
        }
        return;
    case GameRulesState_LastManStandingStateType::Playing:
        EndRoundIfApplicable();
        return;
    case GameRulesState_LastManStandingStateType::RoundEnd:
        return;
    }
    throw std::runtime_error(
        kit::Format("LastManStanding: Unsupported state: {0}", static_cast<std::int32_t>(state.state)));
}

void LastManStanding::EndRoundIfApplicable() const {
    std::optional<EntityRefMind> winner;
    // A match with a single mind starts at placement 1 and so ends on its first Playing tick.
    for (Mind* mind : Rules::AllMinds())
        if (mind->Fields.GameRulesState.LastManStanding.placement == 1) winner = mind->GetRef();
    if (!winner) return;
    EndGame();
    Rules::F().Events().GameEnded_LastManStanding(*winner);
}

void LastManStanding::ObjectDied(Entity* what, Mind* killer) {
    if (auto* dead = CastTo<sim::Character>(what)) {
        // Killing oneself counts as a death but not as a kill.
        if (killer != nullptr && killer->GetRef() != dead->Fields.Mind)
            killer->Fields.GameRulesState.LastManStanding.kills += 1;
        if (Mind* mind = Rules::MindOf(dead)) {
            auto& stats = mind->Fields.GameRulesState.LastManStanding;
            stats.deaths += 1;
            stats.livesRemaining -= 1;
            // With the default 3 lives, the first two deaths leave 2 and 1 and queue a respawn;
            // the third leaves 0 and eliminates the mind.
            if (stats.livesRemaining >= 1) {
                const auto& points = Rules::RequireMap().deathmatchData.spawnPoints;
                Rules::CreatePendingSpawn(mind->GetRef(), Rules::RandomPoint(points, "spawn points"), respawnTime);
            } else {
                // With 4 minds, the first one out keeps placement 4 and the others drop to 3; the
                // next keeps 3, and after the third elimination the last mind holds 1.
                for (Mind* other : Rules::AllMinds()) {
                    if (other == mind) continue;
                    auto& otherStats = other->Fields.GameRulesState.LastManStanding;
                    // The lives test keeps in a mind that is waiting for its respawn and has no
                    // living character.
                    if (otherStats.livesRemaining >= 1 || World::IsAlive(MindOps::Character(other)))
                        otherStats.placement -= 1;
                }
            }
        }
    }
    GameRulesData::ObjectDied(what, killer);
}

} // namespace sim
