/*
 * Builds the services that outlive scene loads and wires them to each other through callbacks.
 * InstallMenuServices hangs the service objects under one kept root and passes the settings on to
 * the backend and the realtime client. CurrentFacts and the callbacks from Surroundings look up
 * their singletons when they are called, not when they are installed. They therefore give an
 * answer while the overlay, the menu or the remote configuration is absent, and use the real one
 * once it exists.
 */
#include "client/flow/menu_services.h"

#include "client/assets/asset_db.h"
#include "client/backend/backend_singleton.h"
#include "client/backend/onboarding_state.h"
#include "client/backend/realtime_client.h"
#include "client/backend/remote_config_store.h"
#include "client/flow/lobby/xp_bonus_window.h"
#include "client/flow/match_screens/settings_screen.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/realtime_reconnector.h"
#include "client/flow/rooms/room_properties.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/foundation/player_events.h"
#include "platform/engine/audio/audio_device.h"
#include "platform/engine/world.h"

namespace client {

namespace {

// Takes a new snapshot at each call. Facts whose source is not ready keep the defaults of
// NavigationFacts, so the driver can ask before the backend or the remote configuration is up.
NavigationFacts CurrentFacts() {
    NavigationFacts facts;
    // Joining and Joined are later stages of a live connection. Testing Connected alone would turn
    // the fact false as soon as a room join begins.
    facts.connectedToRealtime = RealtimeClient::State() == RealtimeService::State::Connected ||
                                RealtimeClient::State() == RealtimeService::State::Joining ||
                                RealtimeClient::State() == RealtimeService::State::Joined;
    facts.backendInitialized = BackendSingleton::InstanceInitialized();
    if (facts.backendInitialized) {
        BackendSingleton& backend = *BackendSingleton::Instance();
        facts.viewAsAdmin = backend.GetPlayerData().viewAsAdmin;
        facts.controlsLearned = backend.GetOnboardingState().controlsLearned;
    }
    facts.remoteConfigInitialized = RemoteConfigStore::InstanceInitialized();
    if (facts.remoteConfigInitialized) facts.enableTutorial = RemoteConfigStore::Instance()->GetData()->enableTutorial;
    facts.inRoom = RealtimeClient::InRoom();
    if (facts.inRoom) {
        facts.customRoomProperty = RoomProperties::GetInCustomRoom();
        facts.preGameProperty = RoomProperties::GetPreGame();
    }
    return facts;
}

BackendConnection::Surroundings Surroundings(const BackendSettings& settings) {
    BackendConnection::Surroundings around;
    around.isMatchmaking = [] {
        const MatchmakingOverlay* overlay = MatchmakingOverlay::Instance();
        return overlay && overlay->IsMatchmaking();
    };
    around.silentAbandon = [] {
        if (MatchmakingOverlay* overlay = MatchmakingOverlay::Instance()) overlay->SilentAbandon();
    };
    around.roomJoinTimeoutInSeconds = [] {
        const MatchmakingOverlay* overlay = MatchmakingOverlay::Instance();
        return overlay ? overlay->roomJoinTimeoutInSeconds : 5.0f;
    };
    around.matchmakingMaxTime = [] {
        // Gives 14 until the store is initialized. After that each call reads the store's data
        // again, so the value is not frozen at installation.
        return RemoteConfigStore::InstanceInitialized() ? RemoteConfigStore::Instance()->GetData()->matchmakingMaxTime
                                                        : 14.0f;
    };
    around.isChoosingHero = []() -> std::optional<bool> {
        const MenuUIAnimator* menu = MenuUIAnimator::Instance();
        // Empty means that there is no menu to ask, which the backend can tell apart from false, a
        // menu where no hero is being chosen.
        if (!menu) return std::nullopt;
        return menu->IsChoosingHero();
    };
    around.caFile = settings.caFile;
    return around;
}

} // namespace

void InstallMenuServices(engine::World& world, const MenuServicesOptions& options) {
    // Sounds are named by their file in the baked sounds folder, the music tracks beside it.
    engine::AudioDevice::Get().SetFolder(AssetDB::ContentFolder() / "sounds");
    UI::SettingsScreen::ApplySaved(world.Prefs());
    engine::Object& root = world.CreateObject("Services");
    // The service objects below are created as children of this root, so this one call covers them
    // too.
    world.KeepAcrossScenes(root);
    world.CreateObject("Main thread", &root).AddComponent<MainThreadTaskQueue>();
    if (options.analytics) {
        auto& hub = world.CreateObject("Analytics", &root).AddComponent<PlayerEvents>(options.analytics);
        hub.isPlaytestTime = [&world] {
            try {
                return XPBonusWindow::Status::Current(world.UtcNow()).IsActive();
            } catch (const std::invalid_argument&) {
                return false;
            }
        };
        hub.localHeroName = []() -> std::optional<std::string> {
            const auto guid = RoomPlayerProperties::LocalCharacter();
            // No local character and a GUID that the catalogue lacks both end as nullopt. The
            // catalogue is read at call time, so it may be installed after the hub.
            const RoomCatalogue::Hero* hero = guid ? RoomCatalogue::Current().HeroByGuid(*guid) : nullptr;
            if (!hero) return std::nullopt;
            return hero->name;
        };
    }

    options.settings.ApplyRegions();
    // One check of the configuration and push service, shared by the store and the push messages.
    const auto configService = options.settings.ConfigService();
    world.CreateObject("Remote configuration check", &root).AddComponent<RemoteConfigDependencyCheck>(configService);
    world.CreateObject("Remote configuration", &root).AddComponent<RemoteConfigStore>(configService);

    auto& backend = world.CreateObject("Backend", &root).AddComponent<BackendSingleton>();
    backend.keepLogOn = options.keepLogOn;
    backend.surroundings = Surroundings(options.settings);
    options.settings.ApplyTo(backend);

    auto& realtime = world.CreateObject("Realtime", &root).AddComponent<RealtimeClient>();
    // Rooms are reached at the backend's own host and port, with the same TLS choice and CA file.
    online::Endpoint rooms;
    rooms.host = options.settings.backend.host;
    rooms.port = static_cast<std::uint16_t>(options.settings.backend.port);
    rooms.tls = options.settings.tls;
    rooms.caFile = options.settings.caFile;
    realtime.serviceHost = rooms.host;
    realtime.SetService(RealtimeClient::Connecting(rooms, MainThreadTaskQueue::Executor()));
    world.CreateObject("Realtime keeper", &root).AddComponent<RealtimeReconnector>();
    world.CreateObject("Realtime log", &root).AddComponent<LogWhenRealtimeConnectionChanges>();

    MenuUIAnimator::SetFactSource(CurrentFacts);
    InstallBonusWindowSource(root);
}

} // namespace client
