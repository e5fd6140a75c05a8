/*
 * Checks how the lobby's name field carries a new name to the backend and to the room client. A
 * name goes through local rules first, then to the backend, and only a stored name reaches the
 * nickname in the rooms. After a failure the field returns to the stored name and the error line
 * gives the reason. The fixture builds just the widgets needed and uses a fake room service, so
 * the nickname can be read directly.
 */
#include "client/backend/realtime_client.h"
#include "client/flow/lobby/lobby.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/text_input.h"
#include "tests/flow/fake_realtime.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace client;

namespace {

/// The lobby's own name field over a signed-in player whose room client is a fake.
class LobbyName : public ::testing::Test {
protected:
    // The name "Ada_01" is stored before the lobby exists and set as the nickname too, so all
    // three places agree when a test starts.
    void SetUp() override {
        ASSERT_TRUE(player_.BringUp());
        ASSERT_TRUE(player_.Await(player_.backend->UpdateUsername("Ada_01")));
        auto service = std::make_unique<flow_test::FakeRealtime>();
        // The pointer is taken before the service is moved into the RealtimeClient, which owns it
        // from then on. It is valid only as long as that component keeps the service.
        rooms_ = service.get();
        rooms_->nickname = "Ada_01";
        player_.world->CreateObject("Rooms").AddComponent<RealtimeClient>().SetService(std::move(service));
        engine::Object& root = player_.world->CreateObject("Lobby");
        lobby_ = &root.AddComponent<UI::Lobby>();
        lobby_->nameField = &player_.world->CreateObject("Name", &root).AddComponent<engine::TextInput>();
        engine::Object& error = player_.world->CreateObject("Error", &root);
        // Hidden from the start, since Error() takes an active object as a sign that an error is
        // showing.
        error.SetActive(false);
        lobby_->nameError = &error.AddComponent<engine::Text>();
    }
    /// Types `name` into the field and ends the editing, as the field's submit does.
    void Submit(const std::string& name) {
        lobby_->nameField.Get()->text = name;
        lobby_->ChangeName();
    }
    std::string Field() const { return lobby_->nameField.Get()->text; }
    /// The error line's text while it shows, else empty.
    std::string Error() const {
        const engine::Text* error = lobby_->nameError.Get();
        return error->GetObject().ActiveSelf() ? error->text : std::string();
    }

    // The server is declared before the player because members are built in this order and the
    // player's initialiser uses it. Destruction runs the other way round, so the player goes
    // first.
    metatest::Server server_;
    metatest::Player player_{server_, "lobby-name-device-0001"};
    flow_test::FakeRealtime* rooms_ = nullptr;
    UI::Lobby* lobby_ = nullptr;
};

// The lengths lie just outside the limits of 4 and 16. A tab gets the non-ascii message, not the
// one about spaces.
TEST_F(LobbyName, ANameThatBreaksARuleIsNotSentAndTheFieldKeepsTheStoredName) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "Please enter a username."},
        {"abc", "Username must be at least 4 characters."},
        {std::string(17, 'a'), "Username must be at most 16 characters."},
        {"ab cd", "Username cannot contain spaces"},
        {"ab\tcd", "Username cannot contain non-ascii characters (will come later!)"},
    };
    for (const auto& [name, error] : cases) {
        // Nothing is pumped between the submit and the checks, so the refusal has to happen inside
        // ChangeName itself.
        Submit(name);
        EXPECT_FALSE(lobby_->IsChangingName()) << name;
        EXPECT_EQ(Error(), error) << name;
        EXPECT_EQ(Field(), "Ada_01") << name;
    }
    player_.Frames(310);
    EXPECT_EQ(Error(), "") << "the error goes after its time";
    // Checked after the frames, so a request sent by mistake would have had time to change the
    // names.
    EXPECT_EQ(player_.backend->GetDisplayName(), "Ada_01");
    EXPECT_EQ(rooms_->nickname, "Ada_01");
}

TEST_F(LobbyName, TheNicknameChangesOnlyOnceTheBackendStoredTheNameAndTwoSubmitsSendOne) {
    Submit("Tom_99");
    EXPECT_TRUE(lobby_->IsChangingName());
    EXPECT_EQ(rooms_->nickname, "Ada_01") << "nothing changes before the backend answers";
    // Submitted while the first change is under way, this one is ignored: "Tom_99" is what ends up
    // stored.
    Submit("Tom_98");
    ASSERT_TRUE(player_.Pump([&] { return !lobby_->IsChangingName(); }));
    EXPECT_EQ(player_.backend->GetDisplayName(), "Tom_99");
    // The username is the lower-case form, while the display name keeps the letters as typed.
    EXPECT_EQ(player_.backend->GetUsername(), "tom_99");
    EXPECT_EQ(rooms_->nickname, "Tom_99");
    EXPECT_EQ(Field(), "Tom_99");
    EXPECT_EQ(Error(), "");
}

TEST_F(LobbyName, ARefusalAndABackendOutOfReachReadAsOnTheNameChangeScreen) {
    auto other = backendtest::Connect(*server_.process, "lobby-name-device-0002");
    backendtest::BringUp(*player_.world, *other);
    ASSERT_TRUE(player_.Await(other->UpdateUsername("Taken")));
    // It differs from "Taken" in case alone and still counts as in use. The name passes the local
    // rules, so the answer comes from the backend and has to be waited for.
    Submit("taken");
    ASSERT_TRUE(player_.Pump([&] { return !lobby_->IsChangingName(); }));
    EXPECT_EQ(Error(), "Username is already in use.");
    EXPECT_EQ(Field(), "Ada_01");
    EXPECT_EQ(rooms_->nickname, "Ada_01");

    // With the server stopped, a valid name can fail only for want of an answer, which must read
    // differently from a refusal and still end the change.
    server_.process->Stop(SIGTERM);
    Submit("Freename");
    ASSERT_TRUE(player_.Pump([&] { return !lobby_->IsChangingName(); }));
    EXPECT_EQ(Error(), "Couldn't change the name, retry");
    EXPECT_EQ(Field(), "Ada_01");
    EXPECT_EQ(rooms_->nickname, "Ada_01");
}

} // namespace
