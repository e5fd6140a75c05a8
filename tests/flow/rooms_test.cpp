/*
 * Checks how the state of an online room becomes a match start. Typed accessors read and write the
 * properties of the fake service's current room, and RoomStartGame turns those into one
 * MatchStartRequest or refuses. The request goes to whatever function MatchLauncher has installed,
 * which here pushes it onto a vector for inspection. ReadyRoom builds a room that passes, so a
 * test can change one value and watch the effect. Offline starts and generated names come last.
 */
#include "client/flow/custom_rooms/custom_games_viewer.h"
#include "client/flow/custom_rooms/room.h"
#include "client/flow/rooms/match_launcher.h"
#include "client/flow/rooms/room_properties.h"
#include "client/flow/rooms/room_start_game.h"
#include "client/meta/progression/meta_content.h"
#include "tests/flow/flow_fixture.h"

#include <gtest/gtest.h>

using client::RoomPlayerProperties;
using client::RoomProperties;
using flow_test::RealtimeWorld;

namespace {

TEST(RoomProperties, AcceptOnlyTheExpectedValueForm) {
    RealtimeWorld rt;
    rt.fake->EnterRoom("r", 1);
    // MAP holds an int where a string is asked for, and PREGAME a string where a bool is. A value
    // of the wrong type counts as not set; it is neither converted nor an error.
    rt.fake->CurrentRoom().properties = {
        {"BOTCOUNT", std::int32_t{3}}, {"MAP", std::int32_t{7}}, {"PREGAME", std::string("yes")}};
    EXPECT_EQ(RoomProperties::GetBotCount(), 3);
    std::string map;
    EXPECT_FALSE(RoomProperties::TryGet(RoomProperties::map, map));
    EXPECT_EQ(map, "");
    EXPECT_FALSE(RoomProperties::GetPreGame());
    // Text is not parsed either: the string "3" gives nullopt where the int32 3 gave 3.
    rt.fake->CurrentRoom().properties["BOTCOUNT"] = std::string("3");
    EXPECT_EQ(RoomProperties::GetBotCount(), std::nullopt);
}

TEST(RoomProperties, AWriteSendsTheWholeTableAndAnEqualOneNothing) {
    RealtimeWorld rt;
    rt.fake->EnterRoom("r", 1);
    RoomProperties::Set(RoomProperties::map, std::string("quarry"));
    RoomProperties::SetPreGame(true);
    RoomProperties::SetPreGame(true);
    // The map is write one and the first true is write two; the second true equals the stored
    // value and sends nothing. The false below differs, which makes three.
    EXPECT_EQ(rt.fake->roomPropertyWrites, 2);
    EXPECT_EQ(std::get<std::string>(rt.fake->CurrentRoom().properties.at("MAP")), "quarry");
    RoomProperties::SetPreGame(false);
    EXPECT_EQ(rt.fake->roomPropertyWrites, 3);
    EXPECT_EQ(rt.fake->CurrentRoom().properties.size(), 2u) << "the other key travels unchanged";
}

TEST(RoomProperties, EveryoneIsReadyOnceTheLastMemberIs) {
    RealtimeWorld rt;
    rt.fake->EnterRoom("r", 2);
    RoomPlayerProperties::SetReady(true);
    EXPECT_FALSE(RoomProperties::EveryoneIsReady()) << "a member without the key is not ready";
    rt.fake->SetMemberProperty(2, "READY", true);
    EXPECT_TRUE(RoomProperties::EveryoneIsReady());
    // players counts from zero and actor numbers from one, so players[1] is actor 2, who has no
    // team set.
    EXPECT_EQ(RoomPlayerProperties::Team(rt.fake->CurrentRoom().players[1]), std::nullopt);
}

TEST(RoomProperties, OutsideARoomTheyRefuse) {
    RealtimeWorld rt;
    EXPECT_THROW(RoomProperties::GetPreGame(), std::logic_error);
    rt.fake->EnterRoom("r", 1);
    rt.fake->CurrentRoom().properties["MAP"] = std::string("nowhere");
    EXPECT_THROW(RoomProperties::GetMap(), std::runtime_error);
}

/// A room ready to start: every key written, every member ready, the local hero chosen.
struct ReadyRoom : RealtimeWorld {
    explicit ReadyRoom(int members = 2, int master = 1) {
        // The lambda captures this, so it must be uninstalled before the struct goes; the
        // destructor does that while started still exists.
        client::MatchLauncher::Install([this](const client::MatchStartRequest& r) { started.push_back(r); });
        // Character and team are set before there is a room, and the start request still carries
        // them.
        RoomPlayerProperties::SetCharacter("hero-yssolin");
        RoomPlayerProperties::SetTeam(1);
        fake->EnterRoom("match-1", members, master);
        // Actor 1 is the local player, readied by its own setter below, so the loop begins at 2.
        for (int actor = 2; actor <= members; ++actor) fake->SetMemberProperty(actor, "READY", true);
        RoomPlayerProperties::SetReady(true);
        // This replaces the whole table, leaving no SEED: a start has to create it or wait for it.
        fake->CurrentRoom().properties = {{"MAP", std::string("orchard")},
                                          {"MODE", std::string("mode-dm")},
                                          {"BOTCOUNT", std::int32_t{2}},
                                          {"CHARACTERLIST", std::string("AllHeroes")}};
    }
    ~ReadyRoom() { client::MatchLauncher::Install(nullptr); }
    std::vector<client::MatchStartRequest> started;
};

TEST(RoomStartGame, TheMasterSeedsAndStartsAtOnce) {
    ReadyRoom room;
    ASSERT_TRUE(client::RoomStartGame::TryStartGame());
    ASSERT_EQ(room.started.size(), 1u);
    const auto& request = room.started[0];
    EXPECT_EQ(request.mapGuid, "map-orchard");
    EXPECT_EQ(request.rulesGuid, "mode-dm");
    EXPECT_EQ(request.playerCount, 2);
    // The seed's value is not fixed, so the check is that the request and the room hold the same
    // one; the other members start from the room's copy.
    EXPECT_EQ(request.seed, std::get<std::int32_t>(room.fake->CurrentRoom().properties.at("SEED")));
    if (!request.player) FAIL() << "the request names no player";
    EXPECT_EQ(request.player->Template.Guid, "hero-yssolin");
    EXPECT_EQ(request.player->name, "Ada");
    EXPECT_EQ(request.player->teamId, 1);
    EXPECT_EQ(request.botLoadouts, (std::vector<std::string>{"hero-tarvick", "hero-yssolin"}));
    EXPECT_EQ(request.extraConstantsGuid, client::RoomStartGame::ExtraConstantsGuid);
    EXPECT_FALSE(request.offline);
    if (!request.relay) FAIL() << "an online start goes through the relay";
    EXPECT_TRUE(request.relay->master);
    auto* extra = dynamic_cast<sim::DeathmatchExtraData*>(request.extraData.get());
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->addBots, 2);
}

TEST(RoomStartGame, OthersWaitForTheSeedAndForEveryone) {
    ReadyRoom room(3, 2);
    room.fake->CurrentRoom().players[2].properties.erase("READY");
    EXPECT_FALSE(client::RoomStartGame::TryStartGame());
    room.fake->SetMemberProperty(3, "READY", true);
    EXPECT_FALSE(client::RoomStartGame::TryStartGame()) << "no seed yet";
    EXPECT_EQ(room.fake->CurrentRoom().properties.count("SEED"), 0u) << "only the master writes it";
    room.fake->CurrentRoom().properties["SEED"] = std::int32_t{77};
    ASSERT_TRUE(client::RoomStartGame::TryStartGame());
    EXPECT_EQ(room.started[0].seed, 77);
    const auto& relay = room.started[0].relay;
    if (!relay) FAIL() << "an online start goes through the relay";
    EXPECT_FALSE(relay->master);
}

TEST(RoomStartGame, AnythingUnknownIsRefusedBeforeAnythingStarts) {
    // Each case spoils one key of an otherwise startable room: an unknown map, mode or character
    // list, or a bot count outside the accepted range.
    const std::vector<std::pair<std::string, online::PropertyValue>> cases = {
        {"MAP", std::string("../../etc/passwd")},
        {"MODE", std::string("mode-none")},
        {"CHARACTERLIST", std::string("NoSuchKit")},
        {"BOTCOUNT", std::int32_t{-1}},
        {"BOTCOUNT", std::int32_t{1000}},
    };
    for (const auto& [key, value] : cases) {
        ReadyRoom room;
        room.fake->CurrentRoom().properties[key] = value;
        EXPECT_FALSE(client::RoomStartGame::TryStartGame()) << key;
        EXPECT_TRUE(room.started.empty()) << key;
    }
    // The loop's rooms are gone by now, so none of their destructors can uninstall this one's
    // launcher. The hero is a player property, which the table above can't cover.
    ReadyRoom room;
    RoomPlayerProperties::SetCharacter("hero-unknown");
    EXPECT_FALSE(client::RoomStartGame::TryStartGame());
}

TEST(RoomStartGame, TheTeamOfAMatchedRoomDoesNotCarryIntoACustomOne) {
    ReadyRoom room;
    room.fake->CurrentRoom().properties["CUSTOMROOM"] = true;
    ASSERT_TRUE(client::RoomStartGame::TryStartGame());
    const auto& player = room.started[0].player;
    if (!player) FAIL() << "the request names no player";
    EXPECT_EQ(player->teamId, std::nullopt);
}

TEST(RoomStartGame, ExtraDataFollowsTheMode) {
    const auto& catalogue = client::RoomCatalogue::Current();
    client::RoomCatalogue::Install(flow_test::SmallCatalogue());
    const auto* dm = client::RoomCatalogue::Current().ModeByGuid("mode-dm");
    const auto* bots = client::RoomCatalogue::Current().ModeByGuid("mode-bots");
    const auto* solo = client::RoomCatalogue::Current().ModeByGuid("mode-solo");
    static_cast<void>(catalogue);
    // The two counts differ so that the result shows which was used: deathmatch with 0 and 5
    // yields 0, its first count, and bots-only with 1 and 6 yields 6, the second. A wrong type
    // would throw std::bad_cast.
    EXPECT_EQ(dynamic_cast<sim::DeathmatchExtraData&>(*client::RoomStartGame::ExtraData(dm, 0, 5)).addBots, 0);
    EXPECT_EQ(dynamic_cast<sim::BotsVsBotsExtraData&>(*client::RoomStartGame::ExtraData(bots, 1, 6)).botCount, 6)
        << "a bots-only team takes the room's count";
    EXPECT_EQ(client::RoomStartGame::ExtraData(solo, 3, 3), nullptr);
    EXPECT_EQ(client::RoomStartGame::ExtraData(nullptr, 3, 3), nullptr);
}

TEST(OfflineStartGame, StartsWithSeedZeroTeamZeroAndOneHuman) {
    RealtimeWorld rt;
    std::vector<client::MatchStartRequest> started;
    client::MatchLauncher::Install([&](const client::MatchStartRequest& r) { started.push_back(r); });
    // The unknown map is refused without a launch, which is why one request is expected below.
    EXPECT_FALSE(client::OfflineStartGame::Start("map-none", "mode-solo", "hero-tarvick", 0, std::nullopt));
    ASSERT_TRUE(client::OfflineStartGame::Start("map-quarry", "mode-bots", "hero-tarvick", 4, std::nullopt));
    client::MatchLauncher::Install(nullptr);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].seed, 0);
    EXPECT_EQ(started[0].player->teamId, 0);
    EXPECT_EQ(started[0].playerCount, 1);
    EXPECT_FALSE(started[0].clientId);
    EXPECT_TRUE(started[0].offline);
    EXPECT_EQ(dynamic_cast<sim::BotsVsBotsExtraData&>(*started[0].extraData).botCount, 4) << "its own argument";
}

TEST(RoomRows, MembersThenBotsThenASummary) {
    // The first member is the local player and the second the owner, which gives the (You) and
    // (Room Owner) suffixes.
    auto members = [](int n) {
        std::vector<client::UI::RoomMemberRow> list;
        list.reserve(n);
        for (int i = 0; i < n; ++i) list.push_back({"P" + std::to_string(i + 1), i == 0, i == 1});
        return list;
    };
    struct Case {
        int members, bots;
        std::size_t used;
        std::string last;
    };
    // Twelve rows are available, and when the names don't fit, the last row counts the rest. 14
    // members leave 11 names and "+ 3 players"; 10 members and 4 bots leave 10 names, Bot 1 and "+
    // 3 bots". 3 members and 2 bots fit, so no summary appears.
    for (const Case& c : {Case{14, 0, 12, "+ 3 players"}, Case{10, 4, 12, "+ 3 bots"},
                          Case{12, 1, 12, "+ 1 player,1 bot"}, Case{3, 2, 5, "Bot 2"}, Case{1, 0, 1, "P1 (You)"}}) {
        const auto names = client::UI::RoomRowNames(12, members(c.members), c.bots);
        ASSERT_EQ(names.size(), c.used) << c.members << " " << c.bots;
        EXPECT_EQ(names.back(), c.last) << c.members << " " << c.bots;
    }
    const auto names = client::UI::RoomRowNames(12, members(10), 4);
    EXPECT_EQ(names[1], "P2 (Room Owner)");
    EXPECT_EQ(names[10], "Bot 1");
}

} // namespace

namespace {

TEST(CustomGamesViewer, NamesANewRoomFromTheCataloguesRoomWords) {
    engine::World world;
    EXPECT_TRUE(client::UI::CustomGamesViewer::RoomNames().lists.empty()) << "no catalogue, no words";
    auto& content = world.CreateObject("Meta").AddComponent<client::MetaContent>();
    auto catalogue = std::make_shared<client::MetaCatalogue>();
    catalogue->wordLists = {{"room_name_places", {"Quarry"}}, {"room_name_things", {"Kites"}}, {"other", {"x"}}};
    content.SetCatalogue(catalogue);
    const client::RoomNameGenerator names = client::UI::CustomGamesViewer::RoomNames();
    ASSERT_EQ(names.lists.size(), 2u);
    // Each list has one word, so the random choice can't vary the name. The list named other is
    // left out of the two counted above.
    EXPECT_EQ(names.GetRoomName(world.GetRandom()), "Quarry of Kites");
}

} // namespace
