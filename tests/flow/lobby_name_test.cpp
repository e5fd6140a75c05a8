#include "client/flow/lobby/lobby.h"
#include "platform/engine/widgets/text_input.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

namespace {

/// The lobby's name field over a signed-in player on the real server.
class LobbyName : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(player.BringUp());
        engine::Object& root = player.world->CreateObject("Lobby");
        lobby = &root.AddComponent<client::UI::Lobby>();
        engine::Object& panel = player.world->CreateObject("Panel", &root);
        panel.SetActive(false);
        lobby->panel = &panel;
        lobby->nameField = &player.world->CreateObject("Name", &panel).AddComponent<engine::TextInput>();
        client::UI::Lobby::ShowScreen();
        player.Frames(2);
    }
    engine::TextInput& Field() const { return *lobby->nameField.Get(); }
    void Rename(const std::string& name) {
        ASSERT_TRUE(player.Await(player.backend->UpdateUsername(name)));
        player.Frames(2);
    }

    metatest::Server server;
    metatest::Player player{server, "lobby-name-device-01"};
    client::UI::Lobby* lobby = nullptr;
};

TEST_F(LobbyName, FollowsARenameMadeWhileTheLobbyIsShown) {
    EXPECT_EQ(Field().text, player.backend->GetDisplayName());
    Rename("Newcomer");
    EXPECT_EQ(Field().text, "Newcomer") << "a rename in a dialog over the lobby";
}

TEST_F(LobbyName, KeepsWhatThePlayerIsTyping) {
    Field().OnKeyboardFocus(true);
    Field().SetText("Half-typ");
    Rename("Elsewhere");
    EXPECT_EQ(Field().text, "Half-typ");
    Field().OnKeyboardFocus(false);
    player.Frames(2);
    EXPECT_EQ(Field().text, "Elsewhere") << "once the field lets go, the stored name shows";
}

} // namespace
