/*
 * Drives the admin tools against a real server process through one account's life: ordinary,
 * granted admin, then revoked. The fixture builds the server and a world with a connected backend,
 * and the test calls the panel's actions and pumps the world until they finish. It then compares
 * the account as the backend reports it. Rights change on the server by command, so the client
 * learns of them at the next reload, and the frames run after that let the admin-only element
 * follow.
 */
#include "client/backend/backend_singleton.h"
#include "client/services/admin/admin_ui.h"
#include "client/services/admin/server_data_summary.h"
#include "tests/backend/server_process.h"
#include "tests/server/small_catalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace client {
namespace {

using backendtest::Await;
using backendtest::Pump;

/// The real server, a world whose backend is up, and the admin panel and an admin-only element in it.
struct AdminGame {
    // The members depend on their order: the server is built from this folder, and the
    // initialisers below use the server and the world. Destruction runs backwards, so the world
    // goes before the server and the server before its folder.
    backendtest::TempDir dir;
    backendtest::ServerProcess server{servertest::WithSmallCatalogue(dir.Path())};
    std::unique_ptr<engine::World> world = backendtest::MakeWorld("admin-device-0001");
    BackendSingleton& backend = [this]() -> BackendSingleton& {
        auto& facade = world->CreateObject("Backend").AddComponent<BackendSingleton>();
        facade.ipAddress = "127.0.0.1";
        facade.useCustomPort = true;
        facade.port = server.Port();
        facade.serverKey = server.ServerKey();
        return facade;
    }();
    UI::ServerDataSummary& panel = [this]() -> UI::ServerDataSummary& {
        auto& summary = world->CreateObject("Admin panel").AddComponent<UI::ServerDataSummary>();
        summary.allHeroes = {{"Mage", "hero_token_mage", 2}};
        summary.rewardMedals = {10, 30};
        return summary;
    }();
    engine::Object& adminOnly = [this]() -> engine::Object& {
        engine::Object& object = world->CreateObject("Admin only");
        object.AddComponent<AdminUIElement>().mode = AdminUI::Mode::AlwaysForAdmins;
        return object;
    }();
    AdminModeToggle& toggle = world->CreateObject("Admin switch").AddComponent<AdminModeToggle>();

    std::int32_t Cards() const { return backend.GetInventory().Count("hero_token_mage"); }
    // An ASSERT in a helper leaves only the helper. The test body carries on, so a failed reload
    // shows up again in the checks after it.
    void Reload() { ASSERT_TRUE(Await(*world, backend.Refresh())); }
    /// Asks for the admin view through the switch and waits until the server has stored what it allows.
    void AskForAdminView() {
        toggle.UpdatePlayerDataStore(true);
        ASSERT_TRUE(Await(*world, backend.Save()));
        Reload();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->RunFrame(0.02f);
    }
};

TEST(AdminAgainstTheServer, OnlyAnAccountTheServerGrantsSeesTheAdminToolsAndChangesItsAccount) {
    AdminGame game;
    ASSERT_TRUE(Pump(*game.world, [] { return BackendSingleton::InstanceInitialized(); }));
    game.Frames(2);

    // Anyone else: no admin element, and the server refuses cards, negative amounts and the admin view.
    EXPECT_FALSE(PassesAdminTest(false));
    EXPECT_FALSE(game.adminOnly.ActiveSelf());
    Await(*game.world, game.panel.CardAction(1));
    EXPECT_FALSE(game.panel.cardAction);
    // Gains need no admin rights here: 25 medals and 40 experience are stored. The losses that
    // follow, -5 medals and experience back to 10, leave both values as they were.
    Await(*game.world, game.panel.UpdateMedals(25));
    EXPECT_EQ(game.backend.GetMedals(), 25);
    Await(*game.world, game.panel.UpdateMedals(-5));
    Await(*game.world, game.panel.SetExperience(40));
    Await(*game.world, game.panel.SetExperience(10));
    game.AskForAdminView();
    EXPECT_EQ(game.Cards(), 0);
    EXPECT_EQ(game.backend.GetMedals(), 25);
    EXPECT_EQ(game.backend.GetReadOnlyPlayerData().experience, 40);
    EXPECT_FALSE(game.backend.GetPlayerData().viewAsAdmin);
    EXPECT_FALSE(InAdminMode());
    // Refused requests must also lower these flags, not just successful ones.
    EXPECT_FALSE(game.panel.medalsChanging || game.panel.levelChanging);

    ASSERT_EQ(game.server.Command("grant-admin " + game.backend.GetUID()), 0);
    game.Reload();
    game.Frames(2);
    EXPECT_TRUE(PassesAdminTest(false));
    EXPECT_TRUE(game.adminOnly.ActiveSelf());
    game.AskForAdminView();
    EXPECT_TRUE(game.backend.GetPlayerData().viewAsAdmin);
    EXPECT_TRUE(InAdminMode());

    Await(*game.world, game.panel.CardAction(1));
    EXPECT_EQ(game.Cards(), 1);
    Await(*game.world, game.panel.CardAction(-1));
    EXPECT_EQ(game.Cards(), 0);
    // From 25 medals with rewards at 10 and 30, the step back is -16, which lands at 9, just under
    // the reward at 10. The call hands back nothing to await, so the flag is pumped instead.
    game.panel.PreviousReward();
    ASSERT_TRUE(Pump(*game.world, [&] { return !game.panel.medalsChanging; }));
    EXPECT_EQ(game.backend.GetMedals(), 9);
    Await(*game.world, game.panel.SetExperience(10));
    EXPECT_EQ(game.backend.GetReadOnlyPlayerData().experience, 10);

    ASSERT_EQ(game.server.Command("revoke-admin " + game.backend.GetUID()), 0);
    game.Reload();
    game.Frames(2);
    EXPECT_FALSE(game.adminOnly.ActiveSelf());
    EXPECT_FALSE(game.backend.GetPlayerData().viewAsAdmin);
    // Without the rights, the change that would bring 9 medals to 0 is refused again.
    Await(*game.world, game.panel.UpdateMedals(-9));
    EXPECT_EQ(game.backend.GetMedals(), 9);
}

} // namespace
} // namespace client
