/*
 * Supplies what the game modes share on the client: match start, the teardown lock, camera focus,
 * backend rewards and the round-end shot. Init clears the state left by the previous match, spawns
 * the HUD and leaves at once if the local player has no mind. Whichever caller takes the gameEnded
 * lock first may tear the match down; it stays taken until it is cleared for a new match. Event
 * subscriptions are held in members, and coroutines that wait compare match identities, since one
 * container serves many matches.
 */
#include "client/modes/rules/game_rules_data_asset.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/player_events.h"
#include "client/modes/end/end_game_records.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/tasks/scheduler.h"
#include "platform/kit/log.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/events.h"

#include <cmath>

namespace client {
namespace {

/// Calls `act` with the view of every living hero of the current frame, in slot order.
template <class Act>
void ForEachLivingHeroView(Act act) {
    ModeHost* host = ModeHost::Get();
    sim::Frame* f = MatchReads::Frame();
    if (host == nullptr || f == nullptr || f->Entities() == nullptr) return;
    auto it = f->GetAllCharacters();
    while (it.Next()) {
        // Dead heroes and heroes without a view are passed over, so `act` can use both of its
        // references freely.
        if (!MatchReads::IsAlive(it.Current)) continue;
        if (engine::Object* view = host->ViewObject(it.Current->_entity._ref)) act(*host, *view);
    }
}

} // namespace

std::int64_t WaitMilliseconds(float seconds) {
    // The finite check has to come before the cast, because converting NaN or infinity to an
    // integer is undefined. For example, 1.2345 seconds gives 1234 and 0.0004 gives 0.
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return static_cast<std::int64_t>(seconds * 1000);
}

engine::Delay EndWait(float seconds) {
    // Going through whole milliseconds drops the finer part: 1.2345 seconds becomes a delay of
    // 1.234.
    return engine::Delay(static_cast<double>(WaitMilliseconds(seconds)) / 1000.0);
}

void GameRulesDataAsset::OnBeforeSerialize() {
    if (friendlyName.empty()) friendlyName = AssetObject().Name();
}

std::string GameRulesDataAsset::ClassName() const {
    return AssetObject().ClassName() + "Asset";
}

void GameRulesDataAsset::Init() {
    // The lock must be cleared before the LeaveGameEarly call below, which would otherwise find it
    // still taken from the last match and do nothing.
    gameEnded = false;
    // A match left early may have stored records that no screen showed; none of them belongs to this match.
    EndGameRecords::Clear();
    SpawnObjectsUnlessIntroduced();
    SendDroppedPlayerAnalytics();
    if (MatchReads::LocalMind() == nullptr) LeaveGameEarly();
}

void GameRulesDataAsset::SpawnObjectsUnlessIntroduced() {
    ModeHost* host = ModeHost::Get();
    if (host == nullptr || !host->IntroPlaying()) SpawnObjects();
}

engine::Object* GameRulesDataAsset::Spawn(const std::string& templateName) {
    ModeHost* host = ModeHost::Get();
    engine::Object* instance = host != nullptr ? host->Instantiate(templateName) : nullptr;
    if (instance != nullptr) instance->AddComponent<EmptyComponent>();
    return instance;
}

bool GameRulesDataAsset::ClaimSpawn() {
    const std::uint64_t match = CurrentMatch();
    // Identity 0 stands for no host and is never refused. For match 7 the first call stores 7 and
    // returns true, the second returns false, and match 8 can claim again.
    if (match != 0 && match == spawnedFor_) return false;
    spawnedFor_ = match;
    return true;
}

void GameRulesDataAsset::OnDestroy() {
    matchHandlers_.clear();
}

void GameRulesDataAsset::LeaveGameEarly() {
    if (!AcquireGameTeardownLock()) return;
    if (ModeHost* host = ModeHost::Get()) host->TeardownGame(false, false);
}

bool GameRulesDataAsset::AcquireGameTeardownLock() {
    // A second caller is turned away here, so leaving early during an end sequence that holds the
    // lock cannot tear the match down twice.
    if (gameEnded) {
        engine::Logger::Info("Game is already ending.");
        return false;
    }
    gameEnded = true;
    return true;
}

std::int32_t GameRulesDataAsset::GetDroppedPlayerCount() const {
    sim::Frame* f = MatchReads::Frame();
    if (f == nullptr || f->RuntimeConfig() == nullptr) return 0;
    std::int32_t dropped = 0;
    // Each player slot without player data counts as dropped: a PlayerCount of 6 with data for 4
    // gives 2.
    for (std::int32_t player = 0; player < f->RuntimeConfig()->PlayerCount; ++player)
        if (f->GetPlayerData(player) == nullptr) ++dropped;
    return dropped;
}

void GameRulesDataAsset::SendDroppedPlayerAnalytics() const {
    const std::int32_t count = GetDroppedPlayerCount();
    if (count <= 0) return;
    if (!PlayerEvents::InstanceExists()) {
        engine::Logger::Warn("Skipping sending PlayersDropped event because PlayerEvents.instance is null");
        return;
    }
    // The second argument says whether the local player has a mind, as Init leaves the match
    // straight after this report when there is none.
    PlayerEvents::Instance()->gameSession.PlayersDropped(count, MatchReads::LocalMind() != nullptr);
}

sim::EntityRefMind GameRulesDataAsset::PickFocus() const {
    sim::Mind* local = MatchReads::LocalMind();
    if (MatchReads::IsAlive(MatchReads::CharacterOf(local))) return MatchReads::RefOf(local);
    sim::Frame* f = MatchReads::Frame();
    if (local == nullptr || f == nullptr || f->Entities() == nullptr) return {};
    const sim::EntityRefMind localRef = MatchReads::RefOf(local);
    // A pending respawn keeps the focus on the local mind, so the camera does not move to a
    // teammate for the short time between death and return.
    auto spawns = f->GetAllImpendingSpawns();
    while (spawns.Next())
        if (spawns.Current->Fields.WhoToSpawn == localRef) return localRef;
    const sim::GameRulesData* rules = MatchReads::RulesTemplate();
    if (rules == nullptr) return {};
    // The search follows character order and stops at the first living friendly hero. Friendliness
    // is asked of the mode's own rules, so without a rules template nobody can be chosen.
    auto characters = f->GetAllCharacters();
    while (characters.Next()) {
        if (!MatchReads::IsAlive(characters.Current)) continue;
        sim::Mind* mind = MatchReads::MindOf(characters.Current);
        if (mind != nullptr && rules->IsFriendly(local, mind)) return MatchReads::RefOf(mind);
    }
    return {};
}

glm::vec4 GameRulesDataAsset::PlayerColor(sim::EntityRefMind) const {
    // std::exchange sets the flag and hands back its old value, so the warning appears on the
    // first call alone. Init leaves the flag set, which keeps later matches quiet as well. The
    // three text getters below work the same way.
    if (!std::exchange(hasCalledPlayerColor, true))
        engine::Logger::Warn(kit::Format("{0}.PlayerColor is undefined", ClassName()));
    return {1, 1, 1, 1};
}

std::string GameRulesDataAsset::Headline() {
    if (!std::exchange(hasCalledHeadline, true))
        engine::Logger::Warn(kit::Format("{0}.Headline is undefined", ClassName()));
    return {};
}

std::string GameRulesDataAsset::WinDescription() {
    if (!std::exchange(hasCalledWinDescription, true))
        engine::Logger::Warn(kit::Format("{0}.WinDescription is undefined", ClassName()));
    return {};
}

std::string GameRulesDataAsset::ShortWinDescription() {
    if (!std::exchange(hasCalledShortWinDescription, true))
        engine::Logger::Warn(kit::Format("{0}.ShortWinDescription is undefined", ClassName()));
    return {};
}

// The rewards are taken by value so that the coroutine has its own copy across the wait for the
// backend.
engine::Task<> GameRulesDataAsset::GiveBackendRewards(DetailedRewards rewards) {
    EndGameRecords::Rank().reset();
    if (!BackendSingleton::InstanceInitialized()) {
        engine::Logger::Warn("Not issuing rewards because there is no backend to report them to.");
        co_return;
    }
    const Rewards total = rewards.Total();
    const std::optional<MatchCompletedResult> result = co_await BackendSingleton::Instance()->CompletedMatch(
        rewards.victory, total.medals, total.xp, total.rankedPoints, rewards.online);
    if (!result) {
        engine::Logger::Warn("Not issuing rewards because CompletedMatch returned null.");
        co_return;
    }
    // The reply holds the new total and the change, so the old total is derived: 1040 points after
    // a change of 15 means 1025 before, and 1040 after a change of -15 means 1055.
    const std::int32_t before = result->rankedPoints - result->rankedPointsChange;
    if (PlayerEvents::InstanceExists()) {
        PlayerEvents& events = *PlayerEvents::Instance();
        events.gameSession.SetMatchesPlayed(result->matchesPlayed);
        events.SetAnalyticsPlayerProperty("player_ranked_points", result->rankedPoints);
        if (tiers) {
            const auto was = tiers->FromRankedPoints(before);
            const auto now = tiers->FromRankedPoints(result->rankedPoints);
            PlayerEventProperties properties;
            properties.AddProperty("rank_points", now.rawRankedPoints);
            properties.AddProperty("tier_name", now.tier.tier);
            properties.AddProperty("rank_name", now.ToString());
            properties.AddProperty("tier_number", now.tierNumber);
            properties.AddProperty("rank_number", now.rank);
            properties.AddProperty("matches_played", result->matchesPlayed);
            // Tiers are compared before ranks, because a rank number can fall while the player
            // rises. Going from tier 2 rank 3 to tier 3 rank 1 is a tier up, not a rank down. At
            // most one event is sent, and none when both numbers are unchanged.
            if (now.tierNumber > was.tierNumber) {
                events.TrackPlayerEvent("player_tier_up", properties);
            } else if (now.tierNumber < was.tierNumber) {
                events.TrackPlayerEvent("player_tier_down", properties);
            } else if (now.rank > was.rank) {
                events.TrackPlayerEvent("player_rank_up", properties);
            } else if (now.rank < was.rank) {
                events.TrackPlayerEvent("player_rank_down", properties);
            }
        } else {
            engine::Logger::Warn("Can't log analytics without a reference to the tiers data asset.");
        }
    }
    // The host is looked up after the wait, not before it, since the match may have ended
    // meanwhile; no host counts as offline. The record is written even when the analytics above
    // were skipped.
    ModeHost* host = ModeHost::Get();
    EndGameRecords::Rank() = EndGameRankScreenInitInfo{before, result->rankedPoints, result->bonusTrophies,
                                                       host != nullptr && host->OnlineGame()};
}

void GameRulesDataAsset::MakeEmJump(bool jumping) const {
    ForEachLivingHeroView(
        [jumping](ModeHost& host, engine::Object& view) { host.SetHeroPose(view, HeroPose::Jumping, jumping); });
}

void GameRulesDataAsset::MakeEmIdleBob(bool idleBob) const {
    ForEachLivingHeroView(
        [idleBob](ModeHost& host, engine::Object& view) { host.SetHeroPose(view, HeroPose::IdleBob, idleBob); });
}

void GameRulesDataAsset::SpawnFireworks() const {
    ForEachLivingHeroView(
        [this](ModeHost& host, engine::Object& view) { host.SpawnFireworks(view.Position(), fireworks); });
}

void GameRulesDataAsset::ListenForRoundEnds() {
    matchHandlers_.push_back(
        sim::EventRoundEnded::OnRaised.Subscribe([this](const sim::EventRoundEnded&) { OnRoundEnd(); }));
}

void GameRulesDataAsset::OnRoundEnd() {
    MakeEmIdleBob(true);
    if (const CameraZoom* zoom = RoundEndZoom()) SweepOverLivingHeroes(*zoom);
    // The restart handler is subscribed at the round's end and dropped when it first runs, so a
    // round start with no round end before it leaves poses and camera alone.
    roundRestart_ =
        sim::EventRoundStarted::OnRaised.Subscribe([this](const sim::EventRoundStarted&) { OnRoundRestart(); });
}

void GameRulesDataAsset::SweepOverLivingHeroes(const CameraZoom& zoom) {
    if (ModeHost* host = ModeHost::Get())
        host->SweepToLookAtLivingPlayers(zoom.minimumDistanceFromPlayer, zoom.heightIncreaseOverDistance,
                                         zoom.heightOffset, zoom.zoomTimeInSeconds, zoom.finalFovInDegrees);
}

void GameRulesDataAsset::OnRoundRestart() {
    roundRestart_.Reset();
    MakeEmIdleBob(false);
    if (ModeHost* host = ModeHost::Get()) host->ResetCamera();
}

engine::TaskOwner* GameRulesDataAsset::RunOwner() {
    // The root owner is what lets a detached sequence survive the match scene; it is null when no
    // scheduler is current.
    engine::Scheduler* scheduler = engine::Scheduler::Current();
    return scheduler != nullptr ? &scheduler->RootOwner() : nullptr;
}

std::uint64_t GameRulesDataAsset::CurrentMatch() {
    ModeHost* host = ModeHost::Get();
    return host != nullptr ? host->MatchId() : 0;
}

bool GameRulesDataAsset::StillRunning(std::uint64_t match) {
    ModeHost* host = ModeHost::Get();
    // The identity check stops a sequence begun in match 7 from touching match 8. Refusing 0
    // covers one that began without a host. Callers rely on true meaning that ModeHost::Get() is
    // not null.
    return match != 0 && host != nullptr && host->MatchId() == match && host->GameManagerExists();
}

glm::vec4 FreeForAllColors::ColorOf(sim::EntityRefMind mind, const ColorPalette& palette) const {
    // The version is part of the key, so a new mind that reuses an old index gets its own entry.
    const auto key = std::make_pair(mind._index, mind._version);
    auto found = colorIndices.find(key);
    // The map's size is read before the insertion, so the first mind gets 0, the next 1, and so
    // on. This happens before the empty-palette check, so a mind keeps its number even while there
    // are no colours.
    if (found == colorIndices.end())
        found = colorIndices.emplace(key, static_cast<std::int32_t>(colorIndices.size())).first;
    if (palette.colors.empty()) return {1, 1, 1, 1};
    // With 4 colours, the sixth mind has number 5 and gets colour 5 % 4 = 1, the same as the
    // second mind.
    return palette.colors[static_cast<std::size_t>(found->second) % palette.colors.size()];
}

} // namespace client
