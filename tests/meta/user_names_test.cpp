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

TEST(UserNameRules, CountLengthsAsTheNameRulesDoBeforeLookingAtCharacters) {
    const std::string accented = "\xc3\xa9";       // One unit.
    const std::string beyond = "\xf0\x9f\x8e\x88"; // Two units.
    const std::string nonAscii = "Username cannot contain non-ascii characters (will come later!)";
    const std::pair<std::string, std::string> cases[] = {
        {accented + accented + accented, "Username must be at least 4 characters."},
        {beyond + beyond, nonAscii},
        {[&] {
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
        ASSERT_TRUE(player.BringUp());
        auto service = std::make_unique<flow_test::FakeRealtime>();
        rooms = service.get();
        player.world->CreateObject("Rooms").AddComponent<RealtimeClient>().SetService(std::move(service));
        engine::Object& root = player.world->CreateObject("Custom name");
        root.SetActive(false);
        overlay = &root.AddComponent<UI::CustomUsernameOverlay>();
        overlay->inputField = &player.world->CreateObject("Input", &root).AddComponent<engine::TextInput>();
        overlay->errorText = &player.world->CreateObject("Error", &root).AddComponent<engine::Text>();
        root.SetActive(true);
    }
    void Type(const std::string& name) { overlay->inputField.Get()->text = name; }
    std::string Shown() const { return overlay->errorText.Get()->text; }

    metatest::Server server;
    metatest::Player player{server, "names-device-0001"};
    flow_test::FakeRealtime* rooms = nullptr;
    UI::CustomUsernameOverlay* overlay = nullptr;
};

TEST_F(CustomName, AStoredNameReachesTheRoomClientAndTwoPressesSendOneChange) {
    const std::string hint = "Enter a username between 4 and 16 characters";
    EXPECT_EQ(Shown(), hint);
    Type("Tom_99");
    overlay->SetUsernamePressed();
    overlay->SetUsernamePressed();
    EXPECT_TRUE(overlay->IsSetting());
    ASSERT_TRUE(player.Pump([&] { return !overlay->IsSetting(); }));
    EXPECT_FALSE(overlay->GetObject().ActiveSelf());
    EXPECT_EQ(player.backend->GetDisplayName(), "Tom_99");
    EXPECT_EQ(player.backend->GetUsername(), "tom_99");
    EXPECT_EQ(rooms->nickname, "Tom_99");
    EXPECT_TRUE(UI::CustomUsernameOverlay::customUsernameSet);
    EXPECT_EQ(player.Events("username_failed"), 0);
}

TEST_F(CustomName, EachLocalErrorRestoresTheHintOnItsOwnTimeAndARefusalCancelsThem) {
    const std::string hint = Shown();
    Type("abc");
    overlay->SetUsernamePressed();
    player.Frames(150); // Three seconds in, a second error does not put off the first one's end.
    Type("a b c");
    overlay->SetUsernamePressed();
    EXPECT_EQ(Shown(), "Username cannot contain spaces");
    player.Frames(110);
    EXPECT_EQ(Shown(), hint);

    // A name another account holds: the refusal shows for its full time, whatever ran before it.
    auto other = backendtest::Connect(*server.process, "names-device-0002");
    backendtest::BringUp(*player.world, *other);
    ASSERT_TRUE(player.Await(other->UpdateUsername("Taken")));
    Type("no");
    overlay->SetUsernamePressed();
    player.Frames(100);
    Type("taken");
    overlay->SetUsernamePressed();
    ASSERT_TRUE(player.Pump([&] { return !overlay->IsSetting(); }));
    EXPECT_EQ(Shown(), "Username is already in use.");
    player.Frames(200); // Past the end of the earlier local error.
    EXPECT_EQ(Shown(), "Username is already in use.");
    EXPECT_TRUE(overlay->GetObject().ActiveSelf());
    EXPECT_EQ(overlay->inputField.Get()->text, "taken") << "the typed text stays for a correction";
    EXPECT_EQ(rooms->nickname, "");
    EXPECT_EQ(player.Events("username_failed"), 4);
}

TEST_F(CustomName, ABackendOutOfReachIsNotReadAsANameInUse) {
    UI::CustomUsernameOverlay::customUsernameSet = false;
    server.process->Stop(SIGTERM);
    Type("Freename");
    overlay->SetUsernamePressed();
    ASSERT_TRUE(player.Pump([&] { return !overlay->IsSetting(); }));
    EXPECT_EQ(Shown(), "Couldn't change the name, retry");
    EXPECT_EQ(overlay->errorText.Get()->colour, overlay->errorColor);
    EXPECT_TRUE(overlay->GetObject().ActiveSelf());
    EXPECT_EQ(overlay->inputField.Get()->text, "Freename");
    EXPECT_FALSE(UI::CustomUsernameOverlay::customUsernameSet);
    EXPECT_EQ(rooms->nickname, "");
    EXPECT_EQ(player.Events("username_failed"), 1);
    EXPECT_EQ(player.Events("username_changed"), 0);
}

} // namespace
