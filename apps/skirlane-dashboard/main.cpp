#include "client/backend/game_region.h"
#include "client/backend/remote_config_service_test.h"
#include "client/backend/remote_config_store.h"
#include "client/flow/menu_services.h"
#include "client/foundation/config_file.h"
#include "client/services/dashboard/backend_service_test.h"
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
#include <string>
#include <thread>

namespace {

struct Options {
    std::filesystem::path folder = ".";
    std::optional<std::string> server;
    int rounds = 0;
};

/// The mail sender from the "Smtp..." keys of dashboard.conf; none when no relay is named.
client::ServiceDashboard::MailFunction MailFrom(const client::ConfigFile& config, const std::filesystem::path& folder) {
    const auto host = config.GetValue("SmtpHost");
    if (!host) return {};
    static sdk::SystemClock clock;
    sdk::MailSettings settings;
    settings.smtpHost = *host;
    settings.senderAddress = config.GetValue("SenderAddress").value_or("dashboard@example.com");
    if (auto port = config.GetValue("SmtpPort")) settings.port = static_cast<std::uint16_t>(std::stoi(*port));
    settings.caFile = config.GetValue("CaFile").value_or("");
    const std::string password = sdk::LoadSmtpPassword(folder / "smtp.password");
    auto sender = std::make_shared<sdk::MailSender>(settings, password, clock);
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
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    std::signal(SIGPIPE, SIG_IGN);
    try {
        engine::ComponentTypes::Register<client::BackendServiceTest>();
        engine::ComponentTypes::Register<client::RemoteConfigServiceTest>();
        engine::ComponentTypes::Register<client::RemoteConfigStore>();
        const std::filesystem::path profile = options.folder / "profile";
        std::filesystem::create_directories(profile);
        engine::World world;
        world.Scenes().Add("Dashboard idle", [](engine::World&, engine::Scene&) {});
        client::MenuServicesOptions services;
        services.settings = client::BackendSettings::Load(profile, options.server);
        services.keepLogOn = true;
        client::InstallMenuServices(world, services);
        // The remote configuration waits for a region: a dashboard has none to choose, so it saves one.
        client::GameRegion::SaveToPreferences(client::GameRegion::Tag::US);

        client::ConfigFile config(options.folder / "dashboard.conf");
        config.LoadValues();
        engine::Object& templates = world.CreateObject("Test templates");
        world.KeepAcrossScenes(templates);
        templates.SetActive(false);
        engine::Object& backendTest = world.CreateObject("BackendServiceTest", &templates);
        backendTest.AddComponent<client::BackendServiceTest>();
        engine::Object& configTest = world.CreateObject("RemoteConfigServiceTest", &templates);
        configTest.AddComponent<client::RemoteConfigStore>(services.settings.ConfigService());
        configTest.AddComponent<client::RemoteConfigServiceTest>();

        auto& dashboard = world.CreateObject("Service dashboard").AddComponent<client::ServiceDashboard>();
        dashboard.dashboardIdleScene = "Dashboard idle";
        dashboard.testList = {&backendTest, &configTest};
        dashboard.LoadConfig(options.folder);
        dashboard.mailSender = MailFrom(config, options.folder);

        using SteadyClock = std::chrono::steady_clock;
        auto last = SteadyClock::now();
        while (!world.QuitRequested() && (options.rounds == 0 || dashboard.testsCompleted < options.rounds)) {
            const auto now = SteadyClock::now();
            world.RunFrame(std::min(0.25f, std::chrono::duration<float>(now - last).count()));
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return dashboard.lastTestsuiteSuccess ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
