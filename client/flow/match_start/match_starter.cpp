#include "client/flow/match_start/match_starter.h"

#include "client/assets/asset_db.h"
#include "client/backend/backend_singleton.h"
#include "client/backend/realtime_client.h"
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/match/game_manager.h"
#include "client/match/mode_presentation.h"
#include "client/match/seams/analytics_seam.h"
#include "client/match/seams/backend_seam.h"
#include "client/match/seams/menu_seam.h"
#include "client/match/seams/room_seam.h"
#include "client/match/sim_runner.h"
#include "client/match/views/character_material_swapper.h"
#include "client/match/views/entity_view_asset.h"
#include "client/match/views/hero_looks.h"
#include "client/modes/end/end_game_records.h"
#include "client/modes/match_scene.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/drawable.h"
#include "platform/kit/ascii_case.h"
#include "platform/kit/log.h"
#include "platform/kit/relay/relay_client.h"
#include "platform/kit/session/session.h"
#include "platform/online/relay_client.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"
#include "sim/state/globals.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace client {

namespace {

/// The GUID of an asset link that must name an asset.
template <class Link>
const std::string& GuidOf(const Link& link) {
    if (!link.Guid) throw std::runtime_error("An asset link names no asset");
    return *link.Guid;
}

/// The menus' side of the match's seams.
class FlowSeams final : public MenuSeam, public BackendSeam, public RoomSeam, public AnalyticsSeam {
public:
    void LoadingGame() override {
        if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->Loading();
    }
    void GameStarted() override {
        if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->GameStarted();
    }
    // Only the modes that fill the results screen's record walk the end-of-match screens.
    bool EndOfMatchRecordFilled() const override { return completed && EndGameRecords::Results().has_value(); }
    void GameEnded() override { Fire(&MenuUIAnimator::GameEnded); }
    void GameAbandoned() override { Fire(&MenuUIAnimator::GameAbandoned); }

    bool IsInitialized() const override { return BackendSingleton::InstanceInitialized(); }
    void SetInGameStatus(bool inGame) override {
        if (BackendSingleton::InstanceInitialized())
            TaskExtensions::RaiseAnyExceptions(BackendSingleton::Instance()->SetInGameStatus(inGame));
    }

    bool IsConnected() const override {
        const auto state = RealtimeClient::State();
        return state != RealtimeService::State::Disconnected && state != RealtimeService::State::Connecting;
    }
    bool InRoom() const override { return RealtimeClient::InRoom(); }
    bool IsMasterClient() const override { return RealtimeClient::IsMasterClient(); }
    void LeaveRoom() override {
        if (RealtimeService* service = RealtimeClient::Current()) service->LeaveRoom();
    }
    void CloseRoom() override {
        if (RealtimeService* service = RealtimeClient::Current()) service->CloseRoom();
    }

    void RoundStarted() override {
        if (PlayerEvents* hub = PlayerEvents::Instance()) hub->roundSession.StartSession(true);
    }
    void RoundEnded() override {
        if (PlayerEvents* hub = PlayerEvents::Instance()) hub->roundSession.EndSession(true);
    }
    void GameEnded(bool online, bool gameCompleted, bool winner) override {
        completed = gameCompleted;
        if (PlayerEvents* hub = PlayerEvents::Instance()) hub->OnGameEnded(online, gameCompleted, winner);
    }

    bool completed = false;

private:
    static void Fire(void (MenuUIAnimator::*trigger)()) {
        MenuUIAnimator* menu = MenuUIAnimator::Instance();
        if (!menu) return;
        (menu->*trigger)();
        menu->UpdateWithoutAdvancingTime();
    }
};

FlowSeams& Seams() {
    static FlowSeams seams;
    return seams;
}

/// Ticks between two logged checksums of an online match's verified frames.
constexpr std::int32_t ChecksumLogInterval = 600;

struct Pending {
    const PracticeArena* arena = nullptr;
    std::optional<MatchStartRequest> offline;
    /// The scenery of the online match the relay configured: its map and mode.
    std::optional<LocalMatchOptions> online;
};
Pending& PendingStart() {
    static Pending pending;
    return pending;
}

std::string ModeName(const PracticeArena& arena, const std::string& guid) {
    for (const auto& [name, link] : arena.modes)
        if (link.Guid == guid) return name;
    throw std::invalid_argument("Unknown mode " + guid);
}

const PracticeArena::Hero& HeroOf(const PracticeArena& arena, const std::string& guid) {
    for (const auto& hero : arena.heroes)
        if (hero.link.Guid == guid) return hero;
    throw std::invalid_argument("Unknown hero " + guid);
}

/// The constants of the assets the match is played with: a room names the simulation's fixed ones, which the
/// practice assets carry under their own GUID.
sim::Link<sim::ExtraConstants> ConstantsFor(const PracticeArena& arena, const std::string& guid) {
    static_cast<void>(guid);
    return arena.constants;
}

std::shared_ptr<sim::RuntimeConfig> ConfigOf(const PracticeArena& arena, const MatchStartRequest& request) {
    auto config = std::make_shared<sim::RuntimeConfig>();
    config->Map = sim::Link<kit::Map>{request.mapGuid};
    config->GameRules = sim::Link<sim::GameRulesData>{request.rulesGuid};
    config->constants = ConstantsFor(arena, request.extraConstantsGuid);
    config->RecordingFlags = sim::RecordingFlags::Default;
    config->Seed = request.seed;
    config->gameRulesExtraData = request.extraData;
    config->PlayerCount = request.playerCount;
    for (const auto& guid : request.botLoadouts) config->botLoadouts.push_back({guid});
    return config;
}

} // namespace

std::optional<LocalMatchOptions> OnlineScenery(const PracticeArena& arena, const sim::RuntimeConfig& config) {
    const std::string map = config.Map.Guid.value_or("");
    const std::string rules = config.GameRules.Guid.value_or("");
    LocalMatchOptions options;
    options.bots = 0;
    options.mode.clear();
    for (const auto& [name, link] : arena.modes)
        if (link.Guid == rules) options.mode = name;
    if (options.mode.empty() || !arena.FindMap(map)) {
        engine::Logger::Error("The relay's match names a map or mode that this build lacks: " + map + ", " + rules);
        return std::nullopt;
    }
    options.map = map;
    return options;
}

namespace {

/// The match scene with the match client's rig; a start waiting for it begins here.
void BuildMatchScene(engine::World& world, engine::Scene&) {
    Pending& pending = PendingStart();
    if (!pending.arena) return;
    LocalMatchOptions options;
    options.bots = 0;
    // On a phone the match is steered by touch.
    options.phone = world.IsPhone();
    const MatchStartRequest* request = pending.offline ? &*pending.offline : nullptr;
    if (!request && pending.online && OnlineMatchStart::Instance()) {
        LocalMatchOptions online = *pending.online;
        online.phone = world.IsPhone();
        pending.online.reset();
        return BuildLocalMatchScene(world, *pending.arena, online);
    }
    if (!request || !request->player) return;
    options.mode = ModeName(*pending.arena, request->rulesGuid);
    options.hero = HeroOf(*pending.arena, GuidOf(request->player->Template)).name;
    options.map = request->mapGuid;
    BuildLocalMatchScene(world, *pending.arena, options);
    const MatchStartRequest start = *request;
    pending.offline.reset();
    GameManager::StartGame(world, start.clientId.value_or("OFFLINE"), sim::Link<kit::Map>{start.mapGuid},
                           sim::Link<sim::GameRulesData>{start.rulesGuid}, 1, *start.player,
                           ConstantsFor(*pending.arena, start.extraConstantsGuid), start.seed, start.extraData,
                           ConfigOf(*pending.arena, start)->botLoadouts, true);
}

/// The hero's view made of what draws and animates, for the menus: the match's components go before they run.
/// The name of the hero every player owns from the start: the first whose unlock in the baked progression
/// catalogue needs no item. Empty when the catalogue cannot be read or names none.
std::string StarterHeroName() {
    std::ifstream file(AssetDB::ContentFolder() / "catalogue.json");
    if (!file) return {};
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(text, error);
    const auto* client = error || !parsed.is_object() ? nullptr : parsed.as_object().if_contains("client");
    const auto* heroes = client && client->is_object() ? client->as_object().if_contains("heroes") : nullptr;
    if (!heroes || !heroes->is_array()) return {};
    for (const auto& hero : heroes->as_array()) {
        const auto* entry = hero.if_object();
        const auto* name = entry ? entry->if_contains("name") : nullptr;
        const auto* item = entry ? entry->if_contains("requiredItem") : nullptr;
        if (name && name->is_string() && item && item->is_string() && item->as_string().empty())
            return std::string(name->as_string());
    }
    return {};
}

bool SameName(std::string_view a, std::string_view b) {
    return kit::AsciiLowercase(a) == kit::AsciiLowercase(b);
}

engine::Object* MenuHeroView(const PracticeArena& arena, const RoomCatalogue::Hero& hero, engine::Object& parent) {
    const auto* character = arena.registry->FindByGuid<sim::CharacterData>(hero.guid);
    if (!character || !character->autoGeneratedByClient.viewName) return nullptr;
    const auto* view = EntityViewAsset::Of(arena.registry->ByGuid(*character->autoGeneratedByClient.viewName));
    if (!view) return nullptr;
    engine::World& world = parent.GetWorld();
    engine::Object& holder = world.CreateObject("Menu hero", &parent);
    holder.SetActive(false);
    engine::Object& built = view->Build(world);
    built.SetParent(&holder);
    StripToHeroLooks(built);
    holder.SetActive(true);
    return &holder;
}

/// A name as a player reads it: its first letter in capitals.
std::string Capitalised(std::string name) {
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

} // namespace

RoomCatalogue CatalogueOf(const PracticeArena& arena) {
    RoomCatalogue catalogue;
    for (const auto& map : arena.maps) {
        const std::string& guid = map->Guid();
        const std::string scene = kit::AsciiLowercase(guid.substr(guid.find_last_of('/') + 1));
        catalogue.maps.push_back({map->Name(), scene, guid, false});
    }
    const auto* registry = arena.registry.get();
    for (const auto& [name, link] : arena.modes) {
        if (!link.Guid) continue;
        const std::string& guid = *link.Guid;
        RoomCatalogue::Mode mode{name, guid, name, ModeKind::Other, BotSettings::NoBots, 0};
        if (const auto* rules = registry->FindByGuid<sim::GameRulesData>(guid))
            mode.kind = RoomCatalogue::KindOf(*rules);
        if (mode.kind == ModeKind::LastTeamStanding)
            if (const auto* rules = registry->FindByGuid<sim::LastTeamStanding>(guid))
                mode.botSettings = static_cast<BotSettings>(rules->botSettings);
        std::string shown = name;
        std::replace(shown.begin(), shown.end(), '-', ' ');
        mode.displayName = Capitalised(shown);
        catalogue.modes.push_back(mode);
    }
    RoomCatalogue::Kit everyone{"AllHeroes", {}};
    const std::string starter = StarterHeroName();
    for (std::size_t i = 0; i < arena.heroes.size(); ++i) {
        const auto& hero = arena.heroes[i];
        if (!hero.link.Guid) continue;
        catalogue.heroes.push_back({hero.name, *hero.link.Guid, Capitalised(hero.name),
                                    starter.empty() ? i == 0 : SameName(hero.name, starter)});
        everyone.heroGuids.push_back(*hero.link.Guid);
    }
    catalogue.kits.push_back(everyone);
    // The rooms' choices and the scenario list are authored with the content.
    catalogue.AddAuthoredLists(*registry);
    catalogue.extraConstantsGuid = arena.constants.Guid.value_or("");
    return catalogue;
}

void InstallMatchStarter(engine::World& world, const PracticeArena& arena) {
    GameManager::UseAssets(arena.registry);
    arena.registry->Activate();
    PendingStart().arena = &arena;
    world.Scenes().Add("Match", BuildMatchScene);
    MenuSeam::Set(&Seams());
    BackendSeam::Set(&Seams());
    RoomSeam::Set(&Seams());
    AnalyticsSeam::Set(&Seams());
    RoomCatalogue::SetLoader([&arena] { return CatalogueOf(arena); });
    MenuHeroManager::SetViewFactory([&arena](const RoomCatalogue::Hero& hero, engine::Object& parent) {
        return MenuHeroView(arena, hero, parent);
    });
    MatchLauncher::Install([&world, &arena](const MatchStartRequest& request) {
        Seams().completed = false;
        if (request.relay) {
            OnlineMatchStart::Begin(world, arena, request);
            return;
        }
        PendingStart().offline = request;
        world.LoadScene("Match");
    });
    MatchLauncher::InstallRunning({[] {
                                       GameManager* game = GameManager::Instance();
                                       if (!game) return;
                                       if (ModePresentation* mode = game->GameRules()) mode->LeaveGameEarly();
                                       if (GameManager* still = GameManager::Instance())
                                           still->TeardownGame(false, false);
                                   },
                                   [] { return std::int32_t{0}; }});
}

struct OnlineMatchStart::Link {
    explicit Link(kit::Executor executor)
        : datagrams(std::move(executor), Events(lost)), relay(datagrams, online::RelayClient::Relay) {}

    static online::RelayClient::Events Events(const std::shared_ptr<bool>& lost) {
        online::RelayClient::Events events;
        // Posted to the main thread, where it may run after the link is gone: it holds only the flag.
        events.disconnected = [lost] { *lost = true; };
        return events;
    }

    /// Why the link ended, once it did: the relay closed it, or its connection dropped.
    [[nodiscard]] std::optional<std::string> Ended() {
        // The relay's last words arrive before the drop that follows them: they say why, once taken in.
        if (*lost && !relay.Closed()) relay.Advance(0);
        if (const auto& closed = relay.Closed()) return "the relay closed it: " + *closed;
        if (*lost) return std::string("its connection dropped");
        return std::nullopt;
    }

    std::shared_ptr<bool> lost = std::make_shared<bool>(false);
    online::RelayClient datagrams;
    kit::RelayClient relay;
};

OnlineMatchStart::~OnlineMatchStart() = default;

void OnlineMatchStart::Begin(engine::World& world, const PracticeArena& arena, const MatchStartRequest& request) {
    if (OnlineMatchStart* older = Instance()) world.Destroy(older->GetObject());
    engine::Object& object = world.CreateObject("Online match");
    auto& start = object.AddComponent<OnlineMatchStart>();
    start.arena_ = &arena;
    start.request_ = request;
    start.link_ = std::make_unique<Link>(MainThreadTaskQueue::Executor());
    if (!request.relay) throw std::invalid_argument("An online start needs its relay");
    const auto& relay = *request.relay;
    start.link_->datagrams.Connect(relay.host, relay.port, relay.ticket);
    if (relay.master) {
        auto config = ConfigOf(arena, request);
        start.link_->datagrams.SendMatchSetup({request.playerCount, sim::RuntimeConfig::ToByteArray(*config)});
    }
}

void OnlineMatchStart::WatchLink() {
    if (linkEnded_) return;
    const auto ended = link_->Ended();
    if (!ended) return;
    linkEnded_ = true;
    engine::Logger::Warn("The match's link to the relay ended: " + *ended);
    // A player whom the relay no longer serves has lost the match: its room's connection goes too, so that the
    // disconnected menu offers the way back and the realtime client connects again, as on any lost connection.
    // Out of the room, that connection is already lost, or already back in the lobby.
    if (!RealtimeClient::InRoom()) return;
    if (RealtimeService* service = RealtimeClient::Current()) service->Disconnect();
}

void OnlineMatchStart::WatchChecksums(SimRunner& runner) {
    kit::Session* session = runner.GameSession();
    if (!session || watched_ == session) return;
    watched_ = session;
    // Every peer logs the same ticks, so that logs of one match can be set side by side.
    session->OnVerifiedChecksum = [](std::int32_t tick, std::uint64_t checksum) {
        if (tick % ChecksumLogInterval != 0) return;
        engine::Logger::Info(kit::Format("Verified tick {0}: checksum {1}", tick, checksum));
    };
}

void OnlineMatchStart::WatchTakeovers(SimRunner& runner) {
    sim::Frame* frame = runner.Verified();
    if (!frame) return;
    const auto players = std::min(takenOver_.size(), static_cast<std::size_t>(std::max(0, playerCount_)));
    for (std::size_t player = 0; player < players; ++player) {
        const sim::Mind* mind = frame->GetMind(frame->Global()->Players[player].Mind);
        const bool taken = mind && mind->Fields.State.PlayerMind.hasBotTakeover;
        if (taken == takenOver_[player]) continue;
        takenOver_[player] = taken;
        engine::Logger::Info(taken ? kit::Format("A bot takes over the hero of player {0}", player)
                                   : kit::Format("Player {0} has its hero back", player));
    }
}

void OnlineMatchStart::Update() {
    if (started_) {
        // The match is over once its runner is gone; the link goes with this object.
        SimRunner* runner = SimRunner::Default();
        if (!runner) {
            GetWorld().Destroy(GetObject());
            return;
        }
        WatchLink();
        linkWatch_.Observe(link_->relay, runner->GameSession(), GetWorld().Clock().unscaledTime);
        WatchChecksums(*runner);
        WatchTakeovers(*runner);
        return;
    }
    const float dt = GetWorld().Clock().unscaledDeltaTime;
    link_->relay.Advance(static_cast<std::int64_t>(dt * 1e6f));
    link_->relay.Flush();
    waited_ += dt;
    if (!link_->relay.HasConfiguration()) {
        const auto ended = link_->Ended();
        if (!ended && waited_ <= 15) return;
        engine::Logger::Error(ended ? "The link to the room's relay ended before the match: " + *ended
                                    : std::string("The room's relay gave no match configuration"));
        if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->GameAbandoned();
        GetWorld().Destroy(GetObject());
        return;
    }
    started_ = true;
    linkWatch_.MakeCurrent();
    // Every peer plays the configuration the relay adopted, whatever its own view of the room was.
    auto config = sim::RuntimeConfig::FromByteArray(link_->relay.Configuration());
    const auto scenery = OnlineScenery(*arena_, *config);
    if (!scenery) {
        // A match this build cannot show is not played: the relay and the room learn at once.
        link_->relay.Leave();
        Seams().LeaveRoom();
        if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->GameAbandoned();
        GetWorld().Destroy(GetObject());
        return;
    }
    PendingStart().online = *scenery;
    const std::int32_t players = link_->relay.PlayerCount();
    playerCount_ = players;
    if (!request_.player) throw std::invalid_argument("An online start needs its player");
    sim::RuntimePlayer player = *request_.player;
    const auto* hero = arena_->registry->FindByGuid<sim::CharacterData>(GuidOf(player.Template));
    if (hero) player.abilities = hero->initialAbilities;
    while (player.abilities.size() < 4) player.abilities.emplace_back();
    GameManager::onlineGame = true;
    Seams().SetInGameStatus(true);
    engine::World& world = GetWorld();
    const PracticeArena* arena = arena_;
    kit::InputChannel* channel = &link_->relay;
    const std::string clientId = request_.clientId.value_or("ONLINE");
    InitializeRuntimePlayer::Create(world, std::move(player));
    SimStartParameters parameters;
    parameters.config = std::move(config);
    parameters.mode = kit::SessionMode::Multiplayer;
    parameters.session.PlayerCount = players;
    parameters.initialFrame = link_->relay.InitialTick();
    parameters.channel = channel;
    // Loading the match scene, or a long frame later on, holds the main thread for seconds on a slow machine: the
    // link's own thread keeps this peer's place at the relay meanwhile, for the whole match.
    link_->datagrams.KeepAliveWhileBusy(link_->relay.KeepAliveDatagram());
    SimRunner::Start(world, clientId, players, std::move(parameters), arena->registry);
    // The relay counts this player present, and plays its inputs, only once it says its session runs; without
    // that the match would start after the relay's load time-out with every human's hero in a bot's hands.
    link_->relay.SetReady(true);
    world.LoadScene("Match");
}

} // namespace client
