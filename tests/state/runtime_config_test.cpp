/*
 * Checks the byte forms of join data and match config, and how a frame takes delivered join data
 * in. Records go through ToByteArray and FromByteArray and are then compared field by field. The
 * frame tests fill DeliveredPlayerData, run UpdatePlayerData inside a tick and read the outcome
 * through GetPlayerData, which gives null for a player without a record. The last test covers the
 * bounds of GetPlayerInput.
 */
#include "sim/state/runtime_config.h"
#include "test_frame.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

/// Join data that names no hero: these frames have no assets, and a hero that no asset answers is refused.
std::vector<std::uint8_t> JoinData(std::string name, std::optional<std::int32_t> team = {}) {
    RuntimePlayer player;
    player.name = std::move(name);
    player.teamId = team;
    return RuntimePlayer::ToByteArray(player);
}

TEST(RuntimePlayer, HasItsPackedByteForm) {
    RuntimePlayer player;
    player.Template.Guid = "abc";
    player.name = "P";
    player.teamId = 1;
    const auto bytes = RuntimePlayer::ToByteArray(player);
    // Sixteen bytes hold 128 bits, so the last 3 of the 131 bits need a seventeenth byte.
    EXPECT_EQ(bytes.size(), 17u) << "131 bits";
    auto read = RuntimePlayer::FromByteArray(bytes);
    EXPECT_EQ(read->Template.Guid, "abc");
    EXPECT_EQ(read->teamId, 1);

    // The same object is written again with its team cleared, which must come back as absent and
    // not as 0 or the earlier 1. The "ë" takes more than one byte in UTF-8, so a length counted in
    // letters would cut the name short.
    player.teamId.reset();
    player.name = "Zoë";
    player.abilities = {{"a1"}, {"a2"}};
    read = RuntimePlayer::FromByteArray(RuntimePlayer::ToByteArray(player));
    EXPECT_FALSE(read->teamId.has_value());
    EXPECT_EQ(read->name, "Zoë");
    EXPECT_EQ(read->abilities.size(), 2u);
}

TEST(RuntimePlayer, CloneHasItsOwnAbilityList) {
    RuntimePlayer player;
    player.abilities = {{"a1"}};
    auto clone = player.Clone();
    // Growing the clone's list must leave the source at one entry, while the entry they had in
    // common still compares equal.
    clone->abilities.push_back({"a2"});
    EXPECT_EQ(player.abilities.size(), 1u);
    EXPECT_EQ(clone->abilities[0], player.abilities[0]);
}

TEST(RuntimeConfig, RoundTripsWithAndWithoutExtraData) {
    RuntimeConfig config;
    config.Seed = -5;
    config.Map.Guid = "map";
    config.GameRules.Guid = "rules";
    config.PlayerCount = 6;
    config.RecordingFlags = RecordingFlags::Default;
    auto read = RuntimeConfig::FromByteArray(RuntimeConfig::ToByteArray(config));
    EXPECT_EQ(read->gameRulesExtraData, nullptr);
    EXPECT_TRUE(read->botLoadouts.empty());
    EXPECT_EQ(read->Seed, -5);
    EXPECT_EQ(read->PlayerCount, 6);
    // A Guid that was never set stays an empty optional and does not turn into an empty string.
    EXPECT_FALSE(read->SimulationConfig.Guid.has_value());

    config.gameRulesExtraData = std::make_shared<BotsVsBotsExtraData>(5);
    config.botLoadouts = {{"h1"}, {"h2"}};
    read = RuntimeConfig::FromByteArray(RuntimeConfig::ToByteArray(config));
    // The field holds a base pointer, so the cast shows that reading rebuilt the concrete type and
    // not just its count.
    auto* extra = dynamic_cast<BotsVsBotsExtraData*>(read->gameRulesExtraData.get());
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->botCount, 5);
    EXPECT_EQ(read->botLoadouts, config.botLoadouts);
}

TEST(RuntimeConfig, RefusesOversizedTruncatedAndUnknownForms) {
    RuntimeConfig config;
    config.Map.Guid = std::string(1100, 'm');
    EXPECT_THROW(RuntimeConfig::ToByteArray(config), std::out_of_range);

    config.Map.Guid = "map";
    config.gameRulesExtraData = std::make_shared<DeathmatchExtraData>(2);
    auto bytes = RuntimeConfig::ToByteArray(config);
    // Losing the tail has to end in an exception, not in a config whose last fields are made up.
    EXPECT_THROW(RuntimeConfig::FromByteArray(std::span(bytes).first(bytes.size() - 3)), std::out_of_range);

    // This stream is laid out by hand to reach the name "Nope", which stands for no known type.
    // The calls must keep the order in which FromByteArray reads, or the refusal would have
    // another cause. The expected exception type also tells this case from the truncated one
    // above.
    auto writer = kit::BitStream::ForWriting(256);
    std::int32_t seed = 0, flags = 0;
    std::optional<std::string> none, unknown = "Nope";
    writer.Serialize(seed);
    writer.Serialize(none);
    writer.Serialize(none);
    writer.Serialize(flags);
    writer.Serialize(none);
    writer.Serialize(none);
    writer.Serialize(unknown);
    EXPECT_THROW(RuntimeConfig::FromByteArray(writer.ToArray()), std::invalid_argument);
}

TEST(JoinData, IsStoredFirstThenAnnouncedInPlayerOrder) {
    testing::TestSession session;
    struct Listener final : SystemBase, ISignalOnPlayerDataSet {
        std::vector<std::pair<int, bool>> calls;
        void Update() override {}
        void OnPlayerDataSet(int player) override {
            // The flag is true when both records can already be read. For the call about player 1
            // this proves that player 3 was stored before the first announcement.
            calls.emplace_back(player, Frame::Current->GetPlayerData(1) && Frame::Current->GetPlayerData(3));
        }
    };
    auto listener = std::make_unique<Listener>();
    // The list takes ownership below, so this plain pointer is kept to read the calls afterwards.
    Listener* seen = listener.get();
    // The session's own 21 systems take indices 0 to 20, so the listener appended behind them gets
    // 21.
    listener->SetRuntimeIndex(21);
    session.systems->push_back(std::move(listener));
    auto frame = session.MakeFrame();
    frame->DeliveredPlayerData[3] = JoinData("three");
    frame->DeliveredPlayerData[1] = JoinData("one");
    testing::InTick(*frame, [&] { frame->UpdatePlayerData(); });
    EXPECT_EQ(seen->calls, (std::vector<std::pair<int, bool>>{{1, true}, {3, true}}));
    EXPECT_EQ(frame->GetPlayerData(0), nullptr);
}

TEST(JoinData, MalformedDataIsIgnoredAndTheEarlierRecordStays) {
    testing::TestSession session;
    auto frame = session.MakeFrame();
    frame->DeliveredPlayerData[2] = JoinData("first");
    testing::InTick(*frame, [&] { frame->UpdatePlayerData(); });
    frame->DeliveredPlayerData[2] = std::vector<std::uint8_t>{0xFF, 0xFF};
    testing::InTick(*frame, [&] { frame->UpdatePlayerData(); });
    ASSERT_NE(frame->GetPlayerData(2), nullptr);
    EXPECT_EQ(frame->GetPlayerData(2)->name, "first");
    EXPECT_EQ(session.errors.size(), 1u);

    auto oversized = JoinData("long");
    // Resizing appends zeros and leaves the valid record at the front intact, so the length alone
    // is the reason to refuse it.
    oversized.resize(RuntimeRecordCapacity + 1);
    frame->DeliveredPlayerData[2] = oversized;
    testing::InTick(*frame, [&] { frame->UpdatePlayerData(); });
    EXPECT_EQ(frame->GetPlayerData(2)->name, "first") << "longer than any join data";

    // Earlier refusals must not block the player: the next valid delivery replaces the record.
    frame->DeliveredPlayerData[2] = JoinData("second");
    testing::InTick(*frame, [&] { frame->UpdatePlayerData(); });
    EXPECT_EQ(frame->GetPlayerData(2)->name, "second");
}

TEST(JoinData, CopiedFramesShareRecordsButNotLaterChanges) {
    testing::TestSession session;
    auto frame = session.MakeFrame();
    auto copy = session.MakeFrame();
    frame->DeliveredPlayerData[0] = JoinData("zero");
    testing::InTick(*frame, [&] { frame->UpdatePlayerData(); });
    copy->CopyFrom(*frame);
    // This compares pointers, not contents. Since both frames see one record, a change made inside
    // it would show in both.
    EXPECT_EQ(copy->GetPlayerData(0), frame->GetPlayerData(0));
    frame->DeliveredPlayerData[1] = JoinData("one");
    testing::InTick(*frame, [&] { frame->UpdatePlayerData(); });
    EXPECT_EQ(copy->GetPlayerData(1), nullptr);
}

TEST(PlayerInput, SlotsAreCheckedByPlayer) {
    testing::TestSession session;
    auto frame = session.MakeFrame();
    EXPECT_NO_THROW(frame->GetPlayerInput(0));
    EXPECT_NO_THROW(frame->GetPlayerInput(11));
    // These are the nearest values outside the valid range 0 to 11, which is wider than this
    // session's four players.
    for (int bad : {-1, 12}) {
        try {
            frame->GetPlayerInput(bad);
            FAIL();
        } catch (const ArgumentOutOfRangeError& error) {
            // The message has to name the player argument, so the check must come before any inner
            // index is worked out.
            EXPECT_NE(std::string(error.what()).find("'player'"), std::string::npos);
        }
    }
}

} // namespace
} // namespace sim
