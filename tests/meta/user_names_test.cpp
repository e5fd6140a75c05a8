/*
 * Tests the custom username overlay, first through its static name check and then through presses
 * that go to a server process. The fixture puts the overlay in a player's world beside a fake room
 * client. A test writes straight into the input field, presses, and pumps frames until the overlay
 * is no longer setting before it reads the outcome. That outcome is spread over the shown text,
 * the backend's names, the fake's nickname and the counted events.
 */
#include "client/backend/realtime_client.h"
#include "client/flow/lobby/user_names.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/text_input.h"
#include "tests/flow/fake_realtime.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace client;

namespace {

// The units are those of UTF-16, not bytes. Three accented letters are six bytes but three units,
// so they are too short; two of the wider characters are four units, pass the minimum and fail on
// their characters instead.
TEST(UserNameRules, CountLengthsAsTheNameRulesDoBeforeLookingAtCharacters) {
    const std::string accented = "\xc3\xa9";       // One unit.
    const std::string beyond = "\xf0\x9f\x8e\x88"; // Two units.
    const std::string nonAscii = "Username cannot contain non-ascii characters (will come later!)";
    const std::pair<std::string, std::string> cases[] = {
        {accented + accented + accented, "Username must be at least 4 characters."},
        {beyond + beyond, nonAscii},
        {[&] {
             // Sixteen units in 32 bytes: a limit of 16 counted in bytes would answer with the
             // length message here.
             std::string name;
             for (int i = 0; i < 16; ++i) name += accented;
             return name;
         }(),
         nonAscii},
        {std::string(16, 'a') + accented, "Username must be at most 16 characters."},
    };
    for (const auto& [name, error] : cases) EXPECT_EQ(UI::CustomUsernameOverlay::CheckName(name), error) << name;
}

/// The custom name overlay on its own, over a signed-in player whose room client is a fake.
class CustomName : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(player_.BringUp());
        auto service = std::make_unique<flow_test::FakeRealtime>();
        // The raw pointer is taken before the move, which leaves `service` empty; from then on the
        // room client owns the fake.
        rooms_ = service.get();
        player_.world->CreateObject("Rooms").AddComponent<RealtimeClient>().SetService(std::move(service));
        engine::Object& root = player_.world->CreateObject("Custom name");
        // The root stays inactive until both fields are set, so the overlay does not become active
        // with its input or error text missing.
        root.SetActive(false);
        overlay_ = &root.AddComponent<UI::CustomUsernameOverlay>();
        overlay_->inputField = &player_.world->CreateObject("Input", &root).AddComponent<engine::TextInput>();
        overlay_->errorText = &player_.world->CreateObject("Error", &root).AddComponent<engine::Text>();
        root.SetActive(true);
    }
    void Type(const std::string& name) { overlay_->inputField.Get()->text = name; }
    std::string Shown() const { return overlay_->errorText.Get()->text; }

    // The server is declared before the player that is built on it, so it is also destroyed after
    // it. The two pointers below own nothing and point into the player's world.
    metatest::Server server_;
    metatest::Player player_{server_, "names-device-0001"};
    flow_test::FakeRealtime* rooms_ = nullptr;
    UI::CustomUsernameOverlay* overlay_ = nullptr;
};

TEST_F(CustomName, AStoredNameReachesTheRoomClientAndTwoPressesSendOneChange) {
    const std::string hint = "Enter a username between 4 and 16 characters";
    EXPECT_EQ(Shown(), hint);
    Type("Tom_99");
    overlay_->SetUsernamePressed();
    // No frame runs between the two presses, so the second one meets a change still under way. It
    // must not count as a failure either, which the event count at the end checks.
    overlay_->SetUsernamePressed();
    EXPECT_TRUE(overlay_->IsSetting());
    ASSERT_TRUE(player_.Pump([&] { return !overlay_->IsSetting(); }));
    EXPECT_FALSE(overlay_->GetObject().ActiveSelf());
    EXPECT_EQ(player_.backend->GetDisplayName(), "Tom_99");
    // The display name keeps the typed case while the username is lowered, so "Tom_99" is stored
    // as both "Tom_99" and "tom_99".
    EXPECT_EQ(player_.backend->GetUsername(), "tom_99");
    EXPECT_EQ(rooms_->nickname, "Tom_99");
    EXPECT_TRUE(UI::CustomUsernameOverlay::customUsernameSet);
    EXPECT_EQ(player_.Events("username_failed"), 0);
}

TEST_F(CustomName, EachLocalErrorRestoresTheHintOnItsOwnTimeAndARefusalCancelsThem) {
    const std::string hint = Shown();
    Type("abc");
    overlay_->SetUsernamePressed();
    player_.Frames(150); // Three seconds in, a second error does not put off the first one's end.
    Type("a b c");
    overlay_->SetUsernamePressed();
    EXPECT_EQ(Shown(), "Username cannot contain spaces");
    // At 50 frames a second this is 5.2 seconds after the first error but 2.2 after the second,
    // and the hint is already back.
    player_.Frames(110);
    EXPECT_EQ(Shown(), hint);

    // A name another account holds: the refusal shows for its full time, whatever ran before it.
    auto other = backendtest::Connect(*server_.process, "names-device-0002");
    // The other account takes "Taken" and the player later types "taken": names that differ in
    // case alone still clash.
    backendtest::BringUp(*player_.world, *other);
    ASSERT_TRUE(player_.Await(other->UpdateUsername("Taken")));
    Type("no");
    overlay_->SetUsernamePressed();
    player_.Frames(100);
    Type("taken");
    overlay_->SetUsernamePressed();
    ASSERT_TRUE(player_.Pump([&] { return !overlay_->IsSetting(); }));
    EXPECT_EQ(Shown(), "Username is already in use.");
    // Together with the 100 frames before the refused press, at least six seconds have passed
    // since the error for "no", longer than the first error lasted.
    player_.Frames(200); // Past the end of the earlier local error.
    EXPECT_EQ(Shown(), "Username is already in use.");
    EXPECT_TRUE(overlay_->GetObject().ActiveSelf());
    EXPECT_EQ(overlay_->inputField.Get()->text, "taken") << "the typed text stays for a correction";
    EXPECT_EQ(rooms_->nickname, "");
    // Three names stopped locally ("abc", "a b c", "no") and one refused by the backend: both
    // kinds send the event.
    EXPECT_EQ(player_.Events("username_failed"), 4);
}

TEST_F(CustomName, ABackendOutOfReachIsNotReadAsANameInUse) {
    // The flag is static and outlives a test, so it is cleared here; a value left by an earlier
    // test would spoil the check below.
    UI::CustomUsernameOverlay::customUsernameSet = false;
    // The server stops after SetUp has signed the player in, so it is the name change itself that
    // fails.
    server_.process->Stop(SIGTERM);
    Type("Freename");
    overlay_->SetUsernamePressed();
    ASSERT_TRUE(player_.Pump([&] { return !overlay_->IsSetting(); }));
    EXPECT_EQ(Shown(), "Couldn't change the name, retry");
    EXPECT_EQ(overlay_->errorText.Get()->colour, overlay_->errorColor);
    EXPECT_TRUE(overlay_->GetObject().ActiveSelf());
    EXPECT_EQ(overlay_->inputField.Get()->text, "Freename");
    EXPECT_FALSE(UI::CustomUsernameOverlay::customUsernameSet);
    EXPECT_EQ(rooms_->nickname, "");
    EXPECT_EQ(player_.Events("username_failed"), 1);
    EXPECT_EQ(player_.Events("username_changed"), 0);
}

} // namespace
