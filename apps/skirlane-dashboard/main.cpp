/*
 * Runs the checks of the game's online services again and again and tells by its exit status how
 * the last round went. `main` builds a world with the menu services and a match starter, makes one
 * template object for each service test, and hands the list to a ServiceDashboard component. From
 * then on it just steps the world, and the dashboard does its work inside those frames. The order
 * of the setup counts: the content folder is set before the arena is read from it, and the
 * services are installed before the tests are made.
 */
#include "client/assets/asset_db.h"
#include "client/backend/game_region.h"
#include "client/backend/remote_config_dashboard_check.h"
#include "client/backend/remote_config_store.h"
#include "client/flow/match_start/match_starter.h"
#include "client/flow/menu_services.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/foundation/config_file.h"
#include "client/match/sim_runner.h"
#include "client/modes/arena/practice_arena.h"
#include "client/services/dashboard/backend_dashboard_check.h"
#include "client/services/dashboard/fail_dashboard_check.h"
#include "client/services/dashboard/realtime_dashboard_checks.h"
#include "client/services/dashboard/send_mail.h"
#include "client/services/dashboard/service_dashboard.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/scene.h"
#include "platform/engine/world.h"
#include "platform/sdk/clock.h"
#include "platform/sdk/mail_sender.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// An empty `server` or `content` means that the command line named none, and the choice is left to
// BackendSettings and AssetDB.
struct Options {
    std::filesystem::path folder = ".";
    std::optional<std::string> server;
    std::optional<std::filesystem::path> content;
    int rounds = 0;
    bool failing = false;
    float retrySeconds = 5;
    float testSeconds = 30;
};

/// The online match the game test plays: the arena's first map, last man standing (else the first shared mode)
/// and a starter hero.
void ChooseGame(const client::RoomCatalogue& catalogue, client::RealtimeJoinGameTest& test) {
    // Without this check the calls of front() below would read from an empty list.
    if (catalogue.maps.empty() || catalogue.heroes.empty()) throw std::runtime_error("The content has no map or hero");
    test.map = catalogue.maps.front().guid;
    // The first mode fills the empty gameRules, and a last-man-standing mode later in the list
    // replaces it. With modes A (another kind), B (last man standing) and C (another kind), A is
    // taken, then B, and C is passed over. This relies on gameRules being empty at the start.
    for (const auto& mode : catalogue.modes)
        if (test.gameRules.empty() || mode.kind == client::ModeKind::LastManStanding) test.gameRules = mode.guid;
    if (test.gameRules.empty()) throw std::runtime_error("The content has no mode");
    // The first hero stands in until a starter is found, so content without a starter hero still
    // gives a playable choice.
    test.character = catalogue.heroes.front().guid;
    for (const auto& hero : catalogue.heroes)
        if (hero.starter) {
            test.character = hero.guid;
            break;
        }
}

/// Adds a template of test `T` named `name` under `templates`.
template <class T>
T& AddTest(engine::World& world, engine::Object& templates, const char* name) {
    // The object is created under `templates` and belongs to the world; the reference is good for
    // as long as that object lives.
    return world.CreateObject(name, &templates).AddComponent<T>();
}

/// The mail sender from the "Smtp..." keys of dashboard.conf; none when no relay is named.
client::ServiceDashboard::MailFunction MailFrom(const client::ConfigFile& config, const std::filesystem::path& folder) {
    const auto host = config.GetValue("SmtpHost");
    // An empty function is the sign for "no mail", so the other keys and the password file are not
    // looked at in this case.
    if (!host) return {};
    // A port that is not a number makes std::stoi throw, which ends the program before its first
    // round. Without the key it is 587, the usual mail submission port.
    const std::int32_t port = std::stoi(config.GetValue("SmtpPort").value_or("587"));
    // Held by a shared pointer so that every copy of the function returned below uses the same
    // sender, which lives until the last copy is gone.
    auto sender = std::make_shared<client::SendMail>(config.GetValue("SenderAddress").value_or("dashboard@example.com"),
                                                     *host, port, sdk::LoadSmtpPassword(folder / "smtp.password"),
                                                     config.GetValue("CaFile").value_or(""));
    return [sender](const std::string& to, const std::string& subject, const std::string& body) {
        sender->Send(to, subject, body);
    };
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Watches the game's online services in rounds, writes status files and mails failures"};
    Options options;
    cli.add_option("--folder", options.folder, "Folder of dashboard.conf and the profile")->capture_default_str();
    cli.add_option("--server", options.server, "The game server")->type_name("HOST[:PORT]");
    cli.add_option("--rounds", options.rounds, "Stop after this many rounds; 0 runs for ever");
    cli.add_option("--content", options.content, "Folder of the baked content")->type_name("DIR");
    cli.add_option("--retry", options.retrySeconds, "Seconds between rounds")
        ->capture_default_str()
        ->check(CLI::Range(0.0f, 3600.0f));
    cli.add_option("--test-time", options.testSeconds, "Seconds each test may take")
        ->capture_default_str()
        ->check(CLI::Range(0.1f, 3600.0f));
    cli.add_flag("--failing-test", options.failing, "End each round with a test that never completes");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 treats a request for help as a ParseError too: exit() prints the help and gives 0
        // for it, and the error's own code otherwise.
        return cli.exit(error);
    }
    // Writing to a connection that the other end has closed raises SIGPIPE, which would end the
    // process; ignored, it becomes an ordinary write error.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        engine::ComponentTypes::Register<client::BackendServiceTest>();
        engine::ComponentTypes::Register<client::RemoteConfigServiceTest>();
        engine::ComponentTypes::Register<client::RealtimeLobbyServiceTest>();
        engine::ComponentTypes::Register<client::RealtimeJoinRoomTest>();
        engine::ComponentTypes::Register<client::RealtimeJoinGameTest>();
        engine::ComponentTypes::Register<client::FailServiceTest>();
        // Has to come before the arena is loaded, since the next line asks AssetDB for the folder.
        if (options.content) client::AssetDB::SetContentFolder(*options.content);
        const auto arena = client::PracticeArena::FromBakedContent(client::AssetDB::ContentFolder());
        if (!arena) throw std::runtime_error("No baked content at " + client::AssetDB::ContentFolder().string());
        const std::filesystem::path profile = options.folder / "profile";
        // Made before the settings are loaded from it; a folder that already exists is left alone.
        std::filesystem::create_directories(profile);
        engine::World world;
        // An empty scene, whose name must be the one given to dashboardIdleScene below.
        world.Scenes().Add("Dashboard idle", [](engine::World&, engine::Scene&) {});
        client::MenuServicesOptions services;
        services.settings = client::BackendSettings::Load(profile, options.server);
        services.keepLogOn = true;
        client::InstallMenuServices(world, services);
        client::InstallMatchStarter(world, *arena);
        // The remote configuration waits for a region: a dashboard has none to choose, so it saves one.
        client::GameRegion::SaveToPreferences(client::GameRegion::Tag::US);

        // Read here for the mail settings; the dashboard gets the folder itself through
        // `LoadConfig`.
        client::ConfigFile config(options.folder / "dashboard.conf");
        config.LoadValues();
        engine::Object& templates = world.CreateObject("Test templates");
        // The test list holds plain pointers to the objects below this one, so they have to
        // outlive every change of scene.
        world.KeepAcrossScenes(templates);
        // Switched off before the tests are added, so that they remain templates and do not start
        // working by themselves.
        templates.SetActive(false);
        std::vector<engine::Object*> tests;
        tests.push_back(&AddTest<client::BackendServiceTest>(world, templates, "BackendServiceTest").GetObject());
        tests.push_back(
            &AddTest<client::RemoteConfigServiceTest>(world, templates, "RemoteConfigServiceTest").GetObject());
        tests.push_back(
            &AddTest<client::RealtimeLobbyServiceTest>(world, templates, "RealtimeLobbyServiceTest").GetObject());
        tests.push_back(&AddTest<client::RealtimeJoinRoomTest>(world, templates, "RealtimeJoinRoomTest").GetObject());
        auto& game = AddTest<client::RealtimeJoinGameTest>(world, templates, "RealtimeJoinGameTest");
        ChooseGame(client::CatalogueOf(*arena), game);
        tests.push_back(&game.GetObject());
        // Put last, so the real tests come before it in the list.
        if (options.failing)
            tests.push_back(&AddTest<client::FailServiceTest>(world, templates, "FailServiceTest").GetObject());

        auto& dashboard = world.CreateObject("Service dashboard").AddComponent<client::ServiceDashboard>();
        dashboard.dashboardIdleScene = "Dashboard idle";
        dashboard.testList = tests;
        dashboard.retryTime = options.retrySeconds;
        // Used without a null check: whatever is in the list must carry a component derived from
        // ServiceTest, as each test added above does.
        for (engine::Object* test : tests) test->GetComponent<client::ServiceTest>()->maxTestTime = options.testSeconds;
        dashboard.LoadConfig(options.folder);
        // The function is empty when dashboard.conf names no SmtpHost.
        dashboard.mailSender = MailFrom(config, options.folder);

        using SteadyClock = std::chrono::steady_clock;
        auto last = SteadyClock::now();
        // With --rounds 3 the loop ends once testsCompleted reaches 3; with 0 it goes on until the
        // world is asked to quit.
        while (!world.QuitRequested() && (options.rounds == 0 || dashboard.testsCompleted < options.rounds)) {
            const auto now = SteadyClock::now();
            // The step is capped, so after a stall of 2 s the world moves on by 0.25 s and not by
            // one huge step. World time can therefore fall behind the clock.
            world.RunFrame(std::min(0.25f, std::chrono::duration<float>(now - last).count()));
            // `now` was read before the frame, so the time that the frame itself took is counted
            // in the next step.
            last = now;
            // Keeps the loop at about 60 frames a second at most, as nothing else here makes it
            // wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        // Done while the world still exists; it is destroyed when this block is left.
        client::SimRunner::ShutdownAll();
        // The last round alone decides: a failure in an earlier round does not show here.
        return dashboard.lastTestsuiteSuccess ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
