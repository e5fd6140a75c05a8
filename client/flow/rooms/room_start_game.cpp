/*
 * Turns a match set-up into a MatchStartRequest and hands it to MatchLauncher. RoomStartGame takes
 * the set-up from the room's properties, where the master client writes the seed; OfflineStartGame
 * takes it from its arguments for a single player. Both resolve their names in the catalogue
 * first, then signal loading, open the analytics session, launch, and signal the start. The menu
 * animator and the event hub are optional: without them those steps are skipped.
 */
#include "client/flow/rooms/room_start_game.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/realtime_client.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_properties.h"
#include "client/foundation/player_events.h"
#include "platform/engine/platform/logger.h"
#include "platform/kit/log.h"

#include <chrono>
#include <random>

namespace client {

namespace {

constexpr std::int64_t TicksAtUnixEpoch = 621'355'968'000'000'000;

// With a client, its world supplies both the clock and the zone offset; without one the system
// clock is used as it is. Nanoseconds divided by 100 give ticks, so one second adds 10,000,000.
std::int64_t LocalTicksNow() {
    RealtimeClient* client = RealtimeClient::Instance();
    auto now = client ? client->GetWorld().UtcNow() : std::chrono::system_clock::now();
    if (client) now += client->GetWorld().ZoneOffset();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
    return ticks + TicksAtUnixEpoch;
}

void FireLoading() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->Loading();
}
void FireStarted() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->GameStarted();
}

// Returns false so that a caller can log and give up in one return statement.
bool Refuse(const std::string& why) {
    engine::Logger::Error("RoomStartGame: " + why);
    return false;
}

} // namespace

std::string NewGuid() {
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string text = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& c : text) {
        // The hyphens and the fixed version digit 4 stay as they are in the pattern.
        if (c != 'x' && c != 'y') continue;
        int value = nibble(device);
        // Keeps the two low bits and sets the top one, which limits this digit to 8, 9, a or b. A
        // drawn 6 (0110) becomes 2, then 10, written as "a".
        if (c == 'y') value = (value & 3) | 8;
        c = "0123456789abcdef"[value];
    }
    return text;
}

std::int32_t SeedFromTicks(std::int64_t ticks) {
    // Going through unsigned makes the shift fill with zeros. The two halves are then combined by
    // exclusive or: a high half of 5 and a low half of 3 give 6.
    const auto bits = static_cast<std::uint64_t>(ticks);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

std::shared_ptr<sim::RuntimePlayer> RoomStartGame::GetPlayerData() {
    const auto hero = RoomPlayerProperties::LocalCharacter();
    if (!hero) return nullptr;
    auto player = std::make_shared<sim::RuntimePlayer>();
    player->Template.Guid = *hero;
    RealtimeService* service = RealtimeClient::Current();
    player->name = service ? service->Nickname() : std::string();
    online::RoomPlayer self;
    if (service) self.properties = service->PlayerProperties();
    // The matchmaker's team belongs to a matched room; a custom room's members keep none from an earlier match.
    const bool custom = service && service->Room() && RoomProperties::GetInCustomRoom();
    // The room is tested before GetInCustomRoom, which throws outside one. In a custom room teamId
    // keeps its initial value; otherwise it takes "TEAM", or none when that entry is missing or
    // there is no client.
    if (!custom) player->teamId = RoomPlayerProperties::Team(self);
    return player;
}

std::shared_ptr<sim::GameRulesExtraData> RoomStartGame::ExtraData(const RoomCatalogue::Mode* rules,
                                                                  std::int32_t botCount,
                                                                  std::optional<std::int32_t> roomBotCount) {
    if (!rules) return nullptr;
    switch (rules->kind) {
    case ModeKind::LastTeamStanding:
        if (rules->botSettings == BotSettings::PlayersVsBots)
            return std::make_shared<sim::PlayersVsBotsExtraData>(botCount);
        // Only this mode looks at the room's count: with 6 in the room and a botCount of 4 it gets
        // 6, and without a room count it gets 4.
        if (rules->botSettings == BotSettings::BotsVsBots)
            return std::make_shared<sim::BotsVsBotsExtraData>(roomBotCount.value_or(botCount));
        return std::make_shared<sim::LastTeamStandingExtraData>(botCount);
    case ModeKind::Deathmatch:
        return std::make_shared<sim::DeathmatchExtraData>(botCount);
    case ModeKind::LastManStanding:
        return std::make_shared<sim::LastManStandingExtraData>(botCount);
    case ModeKind::BombDefusal:
        return std::make_shared<sim::BombDefusalExtraData>(botCount);
    case ModeKind::TeamDeathmatch:
        return std::make_shared<sim::TeamDeathmatchExtraData>(botCount);
    case ModeKind::Singleplayer:
    case ModeKind::Other:
        return nullptr;
    }
    // Reached only by a kind that no case names, since every case returns.
    return nullptr;
}

bool RoomStartGame::TryStartGame() {
    // EveryoneIsReady throws outside a room, so the caller must be in one before polling.
    if (!RoomProperties::EveryoneIsReady()) return false;
    // Written before the reads below, because the start needs a seed in the room. The other
    // members do not write one and get false here while it is missing.
    if (RealtimeClient::IsMasterClient()) RoomProperties::Set(RoomProperties::seed, SeedFromTicks(LocalTicksNow()));

    std::string mapName, modeGuid;
    std::int32_t seed = 0, botCount = 0;
    // An entry of the wrong type fails like a missing one, and so does an empty map name. These
    // cases return without logging, unlike the refusals below.
    if (!RoomProperties::TryGet(RoomProperties::map, mapName) ||
        !RoomProperties::TryGet(RoomProperties::mode, modeGuid) ||
        !RoomProperties::TryGet(RoomProperties::seed, seed) ||
        !RoomProperties::TryGet(RoomProperties::botcount, botCount) || mapName.empty())
        return false;

    // Everything the start names is resolved before anything changes, so a bad room leaves the menus as they are.
    const RoomCatalogue& catalogue = RoomCatalogue::Current();
    // The human count and the relay data below both come from this one snapshot, so they describe
    // the same moment.
    const online::RoomState room = detail::CurrentRoom();
    const RoomCatalogue::Map* map = catalogue.MapByScene(mapName);
    if (!map) return Refuse("no map has the scene " + mapName);
    const RoomCatalogue::Mode* mode = catalogue.ModeByGuid(modeGuid);
    if (!mode) return Refuse("no mode has the GUID " + modeGuid);
    // Both ends are allowed: 0 and 12 pass, -1 and 13 are refused. The humans are not part of this
    // sum.
    if (botCount < 0 || botCount > RoomProperties::maxPlayers)
        return Refuse(kit::Format("bot count {0} is out of range", botCount));
    const auto kit = RoomProperties::GetCharacterList();
    if (!kit) return Refuse("the room names no known hero kit");
    const auto player = GetPlayerData();
    // A null player and a player without a hero GUID both become none, so one check covers them.
    const std::optional<std::string> heroGuidOf = player ? player->Template.Guid : std::nullopt;
    if (!heroGuidOf) return Refuse("the local player has chosen no hero");
    const std::string& heroGuid = *heroGuidOf;
    const RoomCatalogue::Hero* hero = catalogue.HeroByGuid(heroGuid);
    if (!hero) return Refuse("no hero has the GUID " + heroGuid);

    const auto humans = static_cast<std::int32_t>(room.players.size());
    // No refusal follows this point, so the loading state is not shown for a start that was turned
    // down above.
    FireLoading();
    if (PlayerEvents* hub = PlayerEvents::Instance())
        hub->gameSession.StartSession(hero->name, humans, botCount, mapName, mode->name, false);

    MatchStartRequest request;
    request.clientId = NewGuid();
    request.mapGuid = map->guid;
    request.rulesGuid = modeGuid;
    request.playerCount = humans;
    request.player = player;
    request.extraConstantsGuid = ExtraConstantsGuid;
    request.seed = seed;
    // The "BOTCOUNT" entry is read from the room again here, while `botCount` is the value checked
    // above.
    request.extraData = ExtraData(mode, botCount, RoomProperties::GetBotCount());
    request.botLoadouts = kit->heroGuids;
    request.offline = false;
    request.loadSceneFirst = true;
    RealtimeClient* client = RealtimeClient::Instance();
    request.relay = MatchStartRequest::Relay{client ? client->serviceHost : "127.0.0.1", room.relayPort,
                                             room.relayTicket, room.relaySlot, room.IsMaster()};
    MatchLauncher::Launch(request);
    FireStarted();
    return true;
}

bool OfflineStartGame::Start(const std::string& mapGuid, const std::string& rulesGuid, const std::string& heroGuid,
                             std::int32_t botCount, const std::optional<std::vector<std::string>>& botLoadouts) {
    const RoomCatalogue& catalogue = RoomCatalogue::Current();
    const RoomCatalogue::Map* map = catalogue.MapByGuid(mapGuid);
    const RoomCatalogue::Mode* mode = catalogue.ModeByGuid(rulesGuid);
    const RoomCatalogue::Hero* hero = catalogue.HeroByGuid(heroGuid);
    // One test covers all three lookups and runs before the menus or the analytics session are
    // touched.
    if (!map || !mode || !hero) {
        engine::Logger::Error("OfflineStartGame: the scenario names a map, mode or hero that this build lacks");
        return false;
    }
    FireLoading();
    if (PlayerEvents* hub = PlayerEvents::Instance())
        hub->gameSession.StartSession(hero->name, 1, botCount, map->name, mode->name, true);

    auto player = std::make_shared<sim::RuntimePlayer>();
    player->Template.Guid = heroGuid;
    // The backend is asked for the name only once its instance exists; otherwise the name is
    // empty.
    player->name = BackendSingleton::InstanceInitialized() ? BackendSingleton::Instance()->GetDisplayName() : "";
    player->teamId = 0;

    // clientId and relay keep their initial values, as this match belongs to no room.
    MatchStartRequest request;
    request.mapGuid = map->guid;
    request.rulesGuid = mode->guid;
    request.playerCount = 1;
    request.player = player;
    request.extraConstantsGuid = catalogue.extraConstantsGuid;
    // A constant seed gives every offline start the same one, unlike a room start.
    request.seed = 0;
    // Offline there is no room to read a bots-only team's count from: the caller's count holds.
    request.extraData = RoomStartGame::ExtraData(mode, botCount, botCount);
    // No list of loadouts and an empty list lead to the same request.
    request.botLoadouts = botLoadouts.value_or(std::vector<std::string>{});
    request.offline = true;
    request.loadSceneFirst = true;
    MatchLauncher::Launch(request);
    FireStarted();
    return true;
}

} // namespace client
