/*
 * Checks that the lobby's name field follows the stored name but leaves the text alone during
 * typing. A rename goes through the player's backend to a server owned by the fixture, and frames
 * then let the lobby copy the name into its field.
 */
#include "client/flow/lobby/lobby.h"
#include "platform/engine/widgets/text_input.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

namespace {

/// The lobby's name field over a signed-in player on the real server.
class LobbyName : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(player_.BringUp());
        engine::Object& root = player_.world->CreateObject("Lobby");
        lobby_ = &root.AddComponent<client::UI::Lobby>();
        engine::Object& panel = player_.world->CreateObject("Panel", &root);
        // The panel starts hidden, and ShowScreen is called once the panel and field are wired up.
        panel.SetActive(false);
        lobby_->panel = &panel;
        lobby_->nameField = &player_.world->CreateObject("Name", &panel).AddComponent<engine::TextInput>();
        client::UI::Lobby::ShowScreen();
        player_.Frames(2);
    }
    engine::TextInput& Field() const { return *lobby_->nameField.Get(); }
    void Rename(const std::string& name) {
        // A failed assertion here returns from this helper only; the calling test goes on to its
        // own checks.
        ASSERT_TRUE(player_.Await(player_.backend->UpdateUsername(name)));
        player_.Frames(2);
    }

    metatest::Server server_;
    // Takes the server by reference, so it is declared after it and destroyed first.
    metatest::Player player_{server_, "lobby-name-device-01"};
    client::UI::Lobby* lobby_ = nullptr;
};

TEST_F(LobbyName, FollowsARenameMadeWhileTheLobbyIsShown) {
    EXPECT_EQ(Field().text, player_.backend->GetDisplayName());
    Rename("Newcomer");
    EXPECT_EQ(Field().text, "Newcomer") << "a rename in a dialog over the lobby";
}

TEST_F(LobbyName, KeepsWhatThePlayerIsTyping) {
    // Focus marks the field as being edited. Without it the rename below would overwrite the text,
    // as in the test above.
    Field().OnKeyboardFocus(true);
    Field().SetText("Half-typ");
    Rename("Elsewhere");
    EXPECT_EQ(Field().text, "Half-typ");
    // Letting go of focus does not submit the half-typed text: the field falls back to the stored
    // name.
    Field().OnKeyboardFocus(false);
    player_.Frames(2);
    EXPECT_EQ(Field().text, "Elsewhere") << "once the field lets go, the stored name shows";
}

} // namespace
