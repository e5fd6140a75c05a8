#include "platform/kit/log.h"
#include "server/backend/accounts.h"
#include "server/backend/procedures.h"
#include "server/backend/server.h"
#include "server/backend/storage.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sys/resource.h>

namespace {

int RunServer(const server::ServerOptions& options) {
    // A closed standard output or a peer gone mid-write must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    // Every player holds a socket or two: take all the open files this process is allowed.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // The input relay's lines join the server's log.
    kit::Log::SetProcessSink([](kit::LogLevel level, std::string_view line) {
        spdlog::log(level == kit::LogLevel::Error     ? spdlog::level::err
                    : level == kit::LogLevel::Warning ? spdlog::level::warn
                                                      : spdlog::level::info,
                    "{}", line);
    });
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    server::Server instance(options);
    instance.Start();
    std::cout << "skirlane-server ready on " << options.listen << ":" << instance.Port() << " (relay UDP "
              << instance.RelayPort() << ")\n"
              << std::flush;
    int received = 0;
    sigwait(&signals, &received);
    spdlog::info("Stopping on signal {}", received);
    instance.Stop();
    return 0;
}

int SetAdmin(const std::filesystem::path& dataDir, const std::string& user, bool allowed) {
    server::Database db(dataDir / "skirlane.db");
    server::PlayerRecords records(db);
    server::Accounts accounts(db, records);
    if (!accounts.SetCanBeAdmin(user, allowed)) {
        std::cerr << "No such user: " << user << "\n";
        return 1;
    }
    std::cout << (allowed ? "Granted" : "Revoked") << " canBeAdmin for " << user << "\n";
    return 0;
}

/// The catalogue that the build baked beside the program, `<exe dir>/../content/catalogue.json`, if there is one.
std::optional<std::filesystem::path> BakedCatalogue() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    auto file = exe.parent_path().parent_path() / "content" / "catalogue.json";
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    return file;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skirlane's server: backend, remote configuration, rooms and input relay"};
    server::ServerOptions options;
    std::string certificate, privateKey;
    app.add_option("--data", options.dataDir, "Data folder (created when missing)")->required();
    app.add_option("--listen", options.listen, "Address to listen on")->capture_default_str();
    std::uint16_t port = 0;
    auto* portOption = app.add_option("--port", port, "HTTP and WebSocket port (default 7350, or 22222 with TLS)");
    app.add_option("--relay-port", options.relayPort, "UDP port of the input relay (default: any free one)");
    app.add_option("--certificate", certificate, "PEM certificate chain; enables TLS")->check(CLI::ExistingFile);
    app.add_option("--private-key", privateKey, "PEM private key of the certificate")->check(CLI::ExistingFile);
    std::filesystem::path catalogue;
    auto* catalogueOption = app.add_option("--catalogue", catalogue,
                                           "Progression catalogue JSON (default: DATA/catalogue.json, else the baked "
                                           "content/catalogue.json beside the program)")
                                ->check(CLI::ExistingFile);
    app.add_option("--threads", options.threads, "Network threads (default: one per core, up to 8)")
        ->check(CLI::Range(0, 256));
    std::string user;
    auto* grant = app.add_subcommand("grant-admin", "Allow a user (id or user name) the administrator view");
    grant->add_option("user", user)->required();
    auto* revoke = app.add_subcommand("revoke-admin", "Take the administrator view from a user");
    revoke->add_option("user", user)->required();
    auto* pushes = app.add_subcommand("list-pushes", "List the scheduled push messages");
    CLI11_PARSE(app, argc, argv);
    if (*portOption) options.port = port;
    // A data folder's own catalogue outranks the game's baked one.
    if (*catalogueOption)
        options.catalogue = catalogue;
    else if (!std::filesystem::exists(options.dataDir / "catalogue.json"))
        options.catalogue = BakedCatalogue();
    const bool serving = !*grant && !*revoke && !*pushes;
    if (serving && !options.catalogue && !std::filesystem::exists(options.dataDir / "catalogue.json")) {
        std::cerr << "skirlane-server: no progression catalogue: bake the content beside the program, put "
                     "catalogue.json in the data folder, or give --catalogue FILE\n";
        return 2;
    }
    if (!certificate.empty() != !privateKey.empty()) {
        std::cerr << "--certificate and --private-key go together\n";
        return 2;
    }
    if (!certificate.empty()) {
        options.certificate = certificate;
        options.privateKey = privateKey;
    }
    try {
        if (*grant) return SetAdmin(options.dataDir, user, true);
        if (*revoke) return SetAdmin(options.dataDir, user, false);
        if (*pushes) {
            server::Database db(options.dataDir / "skirlane.db");
            for (const auto& push : server::Procedures::ListPushes(db))
                std::cout << push.pushAt << "\t" << push.userId << "\t" << push.title << "\t" << push.body << "\n";
            return 0;
        }
        return RunServer(options);
    } catch (const std::exception& error) {
        std::cerr << "skirlane-server: " << error.what() << "\n";
        return 1;
    }
}
