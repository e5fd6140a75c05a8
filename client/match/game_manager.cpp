/*
 * Carries a match from its start to its teardown. StartGame builds the configuration, creates the
 * object that will deliver the local player's data and starts the runner. The scene's GameManager
 * then polls in Update until the rules are live, and hooks up the presentation and the game-ended
 * event. TeardownGame runs the queued callbacks and leaves the slower steps to a routine on its
 * own object. The asset registry and the callback queue are process-wide, so they outlast any one
 * manager.
 */
#include "client/match/game_manager.h"

#include "client/assets/bot_names.h"
#include "client/match/cameras/post_game_camera.h"
#include "client/match/mode_presentation.h"
#include "client/match/seams/analytics_seam.h"
#include "client/match/seams/backend_seam.h"
#include "client/match/seams/menu_seam.h"
#include "client/match/seams/room_seam.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/team_deathmatch.h"
#include "sim/state/events.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"
#include "sim/state/globals.h"

namespace client {
namespace {

std::shared_ptr<kit::AssetRegistry>& AssetSlot() {
    // A function-local static is built on first use, so it is ready even for a call made while
    // other statics are being initialised.
    static std::shared_ptr<kit::AssetRegistry> registry;
    return registry;
}

/// The after-game callbacks: shared by every manager and every match of the run.
std::deque<std::function<void(bool)>>& AfterGameQueue() {
    static std::deque<std::function<void(bool)>> afterGame;
    return afterGame;
}

/// Leaves the room, waits a frame, removes the map's data and the runner, and tells the menus. Resumed by
/// frame; `GameManager` may already be gone.
class TeardownGameRoutine final : public engine::Component {
protected:
    void Update() override {
        if (RoomSeam* room = RoomSeam::Get(); room != nullptr && room->InRoom()) {
            if (waitLeave_ <= 0) {
                // Asked for at once, then again about every 0.1 s while the room still reports
                // being joined; the steps below wait until it no longer does.
                room->LeaveRoom();
                waitLeave_ = 0.1f;
            }
            waitLeave_ -= GetWorld().Clock().deltaTime;
            return;
        }
        if (!waitedFrame_) {
            waitedFrame_ = true;
            return;
        }
        if (finished_) return;
        // Update can run again because the object is not removed here, so this flag keeps the
        // shutdown and the menu call to one time.
        finished_ = true;
        if (SimRunner* runner = SimRunner::Default()) {
            if (runner->GameStarted())
                if (MapData* map = GetWorld().FindFirst<MapData>(true)) GetWorld().Destroy(map->GetObject());
            SimRunner::ShutdownAll();
        }
        if (MenuSeam* menu = MenuSeam::Get()) {
            if (menu->EndOfMatchRecordFilled())
                menu->GameEnded();
            else
                menu->GameAbandoned();
        }
    }

private:
    float waitLeave_ = 0;
    bool waitedFrame_ = false;
    bool finished_ = false;
};

} // namespace

bool GameManager::onlineGame = false;

void GameManager::UseAssets(std::shared_ptr<kit::AssetRegistry> registry) {
    AssetSlot() = std::move(registry);
}

std::shared_ptr<kit::AssetRegistry> GameManager::Assets() {
    return AssetSlot();
}

void GameManager::StartGame(engine::World& world, const std::string& clientId, sim::Link<kit::Map> map,
                            sim::Link<sim::GameRulesData> rules, std::int32_t playerCount,
                            sim::RuntimePlayer localPlayer, sim::Link<sim::ExtraConstants> constants, std::int32_t seed,
                            std::shared_ptr<sim::GameRulesExtraData> extraData,
                            std::vector<sim::Link<sim::CharacterData>> botLoadouts, bool offline) {
    std::shared_ptr<kit::AssetRegistry> registry = AssetSlot();
    if (!registry) throw std::logic_error("No assets to start a match with");
    registry->Activate();
    // Bots are named anew in every match, from its seed.
    ResetBotNameCaches();
    auto config = std::make_shared<sim::RuntimeConfig>();
    config->Map = std::move(map);
    config->GameRules = std::move(rules);
    config->constants = std::move(constants);
    config->RecordingFlags = sim::RecordingFlags::Default;
    config->Seed = seed;
    config->gameRulesExtraData = std::move(extraData);
    config->PlayerCount = playerCount;
    config->botLoadouts = std::move(botLoadouts);
    onlineGame = !offline;

    const auto* hero =
        localPlayer.Template.Guid ? registry->FindByGuid<sim::CharacterData>(*localPlayer.Template.Guid) : nullptr;
    // Checked before the join object is created, so an unknown hero leaves no object behind. A
    // link without a GUID fails the same way.
    if (hero == nullptr) throw std::invalid_argument("The local player's hero is not among the assets");
    // Replaces whatever abilities the caller passed; a hero with 2 initial ones ends up with those
    // and 2 empty links.
    localPlayer.abilities = hero->initialAbilities;
    while (localPlayer.abilities.size() < 4) localPlayer.abilities.emplace_back();

    if (BackendSeam* backend = BackendSeam::Get(); backend != nullptr && backend->IsInitialized())
        backend->SetInGameStatus(true);
    // Created before the runner starts, so that it is already there for the game's start callback.
    InitializeRuntimePlayer& join = InitializeRuntimePlayer::Create(world, std::move(localPlayer));
    try {
        SimStartParameters parameters;
        parameters.config = config;
        parameters.mode = offline ? kit::SessionMode::Local : kit::SessionMode::Multiplayer;
        parameters.session.PlayerCount = playerCount;
        SimRunner::Start(world, clientId, playerCount, std::move(parameters), registry);
    } catch (...) {
        // The join object survives scene loads, so if it were left here it could hand this player
        // to the next match that starts.
        world.Destroy(join.GetObject());
        throw;
    }
}

void GameManager::AfterGame(std::function<void(bool gameCompleted)> callback) {
    AfterGameQueue().push_back(std::move(callback));
}

void GameManager::OnCreate() {
    Singleton<GameManager>::OnCreate();
    if (GetObject().IsDestroyed()) return;
    rounds_.push_back(sim::EventRoundStarted::OnRaised.Subscribe([this](const sim::EventRoundStarted&) {
        // The subscription is kept until OnDestroy, so a disabled manager is filtered out here, at
        // the time of the event.
        if (AnalyticsSeam* analytics = AnalyticsSeam::Get(); analytics != nullptr && IsActiveAndEnabled())
            analytics->RoundStarted();
    }));
    rounds_.push_back(sim::EventRoundEnded::OnRaised.Subscribe([this](const sim::EventRoundEnded&) {
        if (AnalyticsSeam* analytics = AnalyticsSeam::Get(); analytics != nullptr && IsActiveAndEnabled())
            analytics->RoundEnded();
    }));
}

void GameManager::Update() {
    if (initialized_) return;
    SimRunner* runner = SimRunner::Default();
    sim::Frame* frame = sim::Frame::Current;
    // Tried again on each update until the runner has started, a frame exists and its rules are
    // initialised. The tests run left to right, so frame is known to be non-null before it is
    // read.
    if (runner == nullptr || !runner->GameStarted() || frame == nullptr || !frame->Global()->GameRules.Initialized)
        return;
    gameRules_ = &ModePresentations::Running();
    gameRules_->Init();
    gameEnded_ = sim::EventGameEnded::OnRaised.Subscribe([this](const sim::EventGameEnded&) { OnGameEnded(); });
    initialized_ = true;
}

void GameManager::OnGameEnded() {
    // Dropped first, so a repeated event does not close the room again.
    gameEnded_.Reset();
    RoomSeam* room = RoomSeam::Get();
    if (room != nullptr && room->IsConnected() && room->IsMasterClient()) room->CloseRoom();
}

void GameManager::TeardownGame(bool gameCompleted, bool winner) {
    if (tornDown_) return;
    tornDown_ = true;
    // A match left early is still subscribed at this point; dropping it keeps a late event from
    // reaching OnGameEnded.
    gameEnded_.Reset();
    if (AnalyticsSeam* analytics = AnalyticsSeam::Get()) analytics->GameEnded(onlineGame, gameCompleted, winner);
    auto& queue = AfterGameQueue();
    while (!queue.empty()) {
        // Taken out of the queue before it is called, so a callback may itself call AfterGame; the
        // loop then runs the added one in this same teardown. An empty function is skipped because
        // calling it would throw.
        auto callback = std::move(queue.front());
        queue.pop_front();
        if (callback) callback(gameCompleted);
    }
    if (PostGameCamera* postGame = PostGameCamera::Instance()) postGame->Show();
    // The remaining steps take several frames, so they run in the Update of a component on a
    // separate object.
    GetWorld().CreateObject("TeardownGame").AddComponent<TeardownGameRoutine>();
}

void GameManager::OnDestroy() {
    gameEnded_.Reset();
    // These handlers capture this, so they must go before the manager does.
    rounds_.clear();
    // gameRules_ is set once Update has found the rules live; a match that never got that far has
    // no presentation to shut down.
    if (gameRules_ != nullptr) gameRules_->OnDestroy();
    gameRules_ = nullptr;
    Singleton<GameManager>::OnDestroy();
}

InitializeRuntimePlayer& InitializeRuntimePlayer::Create(engine::World& world, sim::RuntimePlayer player) {
    engine::Object& object = world.CreateObject("InitializeRuntimePlayer");
    world.KeepAcrossScenes(object);
    auto& component = object.AddComponent<InitializeRuntimePlayer>();
    component.player = std::move(player);
    return component;
}

void InitializeRuntimePlayer::OnGameStarted(SimRunner& runner) {
    // The first local player gets the data; with no local player nothing is sent. The object is
    // destroyed either way, so the data is not offered to a later game.
    if (!runner.LocalPlayers().empty()) runner.SetPlayerData(runner.LocalPlayers().front(), player);
    GetWorld().Destroy(GetObject());
}

std::shared_ptr<sim::GameRulesExtraData> BotsExtraData::For(const sim::GameRulesData* mode, std::int32_t bots) {
    if (const auto* lts = dynamic_cast<const sim::LastTeamStanding*>(mode)) {
        // The two named settings have record types of their own; every other setting takes the
        // plain last-team-standing record.
        switch (lts->botSettings) {
        case sim::LastTeamStanding::BotSettings::PlayersVsBots:
            return std::make_shared<sim::PlayersVsBotsExtraData>(bots);
        case sim::LastTeamStanding::BotSettings::BotsVsBots:
            return std::make_shared<sim::BotsVsBotsExtraData>(bots);
        default:
            return std::make_shared<sim::LastTeamStandingExtraData>(bots);
        }
    }
    // The first matching class wins: a Deathmatch with 3 bots gives DeathmatchExtraData(3). A null
    // mode fails every cast and reaches the nullptr at the end.
    if (dynamic_cast<const sim::Deathmatch*>(mode) != nullptr) return std::make_shared<sim::DeathmatchExtraData>(bots);
    if (dynamic_cast<const sim::LastManStanding*>(mode) != nullptr)
        return std::make_shared<sim::LastManStandingExtraData>(bots);
    if (dynamic_cast<const sim::BombDefusal*>(mode) != nullptr)
        return std::make_shared<sim::BombDefusalExtraData>(bots);
    if (dynamic_cast<const sim::TeamDeathmatch*>(mode) != nullptr)
        return std::make_shared<sim::TeamDeathmatchExtraData>(bots);
    return nullptr;
}

std::shared_ptr<sim::GameRulesExtraData> BotsExtraData::Get() const {
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const auto* mode =
        registry != nullptr && rules.Guid ? registry->FindByGuid<sim::GameRulesData>(*rules.Guid) : nullptr;
    // A missing registry, GUID or asset leaves mode null, for which For returns nullptr.
    return For(mode, bots);
}

void LocalDebugRunner::Start() {
    // With a room connected or a runner already present nothing is started, so this does not set
    // up a second match beside them.
    if (RoomSeam* room = RoomSeam::Get(); room != nullptr && room->IsConnected()) return;
    if (SimRunner::Default() != nullptr) return;
    engine::Logger::Info("Starting a local debug match");
    MapData* map = GetObject().GetComponent<MapData>();
    if (map == nullptr) map = GetWorld().FindFirst<MapData>(true);
    if (map == nullptr) throw std::runtime_error("No MapData object found, can't debug start scene");
    sim::RuntimePlayer player;
    player.Template = body;
    std::shared_ptr<sim::GameRulesExtraData> extra;
    if (const auto* source = GetObject().GetComponent<ExtraData>()) extra = source->Get();
    // One player and offline, so StartGame picks the Local session mode. extra stays null when the
    // object has no ExtraData, and a body without a GUID makes StartGame throw.
    GameManager::StartGame(GetWorld(), "LOCALDEBUG", sim::Link<kit::Map>{map->map}, rules, 1, std::move(player),
                           constants, randomSeed, std::move(extra), botLoadouts, true);
}

} // namespace client
