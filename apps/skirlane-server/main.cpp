/*
 * Reads the command line and then either runs an administrative subcommand directly on
 * `skirlane.db` in the data folder or starts the server and blocks until SIGTERM or SIGINT. The
 * catalogue and the TLS pair are settled before any of that, and a bad combination ends the
 * program with status 2. Failures inside the chosen action, thrown or reported, end it with status
 * 1. Text that users may have written goes through `OperatorText` before it reaches the terminal,
 * in the log by way of the sink and elsewhere at each print.
 */
#include "platform/kit/log.h"
#include "server/backend/accounts.h"
#include "server/backend/operator_text.h"
#include "server/backend/procedures.h"
#include "server/backend/server.h"
#include "server/backend/storage.h"

#include <CLI/CLI.hpp>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <sys/resource.h>

namespace {

/// Passes every log line on with its message made safe for the operator's terminal: players' names and texts
/// reach the log, and none of them may forge a line or colour one.
class OperatorSafeSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // `next` must not be null: each override below dereferences it unchecked.
    explicit OperatorSafeSink(spdlog::sink_ptr next) : next_(std::move(next)) {}

protected:
    // `base_sink` holds its mutex during this call, so lines are rewritten one at a time. A
    // `log_msg` only views its payload, so `text` has to stay alive until `next_->log` returns.
    void sink_it_(const spdlog::details::log_msg& message) override {
        const std::string text = server::OperatorText(std::string_view(message.payload.data(), message.payload.size()));
        spdlog::details::log_msg safe(message.time, message.source, message.logger_name, message.level, text);
        // The constructor stamps the id of the thread running the sink; copying keeps the id of
        // the thread that logged.
        safe.thread_id = message.thread_id;
        // This calls the next sink directly, so a level set on that sink filters nothing; only
        // this sink's own level and the logger's count.
        next_->log(safe);
    }
    void flush_() override { next_->flush(); }
    // The formatting happens in the next sink. A pattern or formatter kept here would change
    // nothing in the output.
    void set_pattern_(const std::string& pattern) override { next_->set_pattern(pattern); }
    void set_formatter_(std::unique_ptr<spdlog::formatter> formatter) override {
        next_->set_formatter(std::move(formatter));
    }

private:
    spdlog::sink_ptr next_;
};

int RunServer(const server::ServerOptions& options) {
    // A closed standard output or a peer gone mid-write must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    // Installed before the relay's sink and the server exist, so that their lines pass through the
    // safe sink too. With an empty name, spdlog's default format leaves the name field out.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>(
        "", std::make_shared<OperatorSafeSink>(std::make_shared<spdlog::sinks::stdout_color_sink_mt>())));
    // Every player holds a socket or two: take all the open files this process is allowed.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        // Raising the soft limit up to the hard one needs no privilege: 1024 of an allowed 4096
        // becomes 4096. If the call fails, the server starts with the old limit.
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // The input relay's lines join the server's log.
    kit::Log::SetProcessSink([](kit::LogLevel level, std::string_view line) {
        // The line is passed as an argument of "{}", so braces inside it are not read as a format.
        // Levels other than error and warning are logged as info.
        spdlog::log(level == kit::LogLevel::Error     ? spdlog::level::err
                    : level == kit::LogLevel::Warning ? spdlog::level::warn
                                                      : spdlog::level::info,
                    "{}", line);
    });
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // This must come before the server is built. New threads inherit the mask of the thread that
    // creates them, so a stop signal stays pending for `sigwait` below. A thread started with the
    // signals unblocked could receive one and end the process without `Stop`.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    server::Server instance(options);
    instance.Start();
    // Printed after `Start`, when the ports are known. The flush matters when the output is a
    // pipe, where the line would otherwise sit in the buffer while this thread waits.
    std::cout << "skirlane-server ready on " << options.listen << ":" << instance.Port() << " (relay UDP "
              << instance.RelayPort() << ")\n"
              << std::flush;
    int received = 0;
    // Takes the pending signal and stores its number, 15 for SIGTERM on Linux. The mask stays in
    // place, so a second signal does not interrupt this thread while it stops the server.
    sigwait(&signals, &received);
    spdlog::info("Stopping on signal {}", received);
    instance.Stop();
    return 0;
}

int SetAdmin(const std::filesystem::path& dataDir, const std::string& user, bool allowed) {
    // The order matters: `records` is built on `db` and `accounts` on both, and destruction runs
    // the other way round, with the database last.
    server::Database db(dataDir / "skirlane.db");
    server::PlayerRecords records(db);
    server::Accounts accounts(db, records);
    if (!accounts.SetCanBeAdmin(user, allowed)) {
        std::cerr << "No such user: " << server::OperatorText(user) << "\n";
        return 1;
    }
    std::cout << (allowed ? "Granted" : "Revoked") << " canBeAdmin for " << server::OperatorText(user) << "\n";
    return 0;
}

/// The catalogue that the build baked beside the program, `<exe dir>/../content/catalogue.json`, if there is one.
std::optional<std::filesystem::path> BakedCatalogue() {
    std::error_code error;
    // The link names the running binary whatever the working directory or the way it was called.
    // For /srv/game/bin/skirlane-server the result is /srv/game/content/catalogue.json.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    auto file = exe.parent_path().parent_path() / "content" / "catalogue.json";
    // With an error code the check does not throw: a path that cannot be examined counts as
    // missing.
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
    // Parsed into its own variable and copied only when the option is given, because the default
    // depends on TLS and `options.port` must otherwise keep its initial value.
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
    // Zero is refused here and for the room sockets, unlike the limits further down, where it
    // lifts the bound.
    app.add_option("--relay-places-per-address", options.relayPlacesPerAddress,
                   "Most places of the input relay that one address holds at once")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--room-sockets-per-address", options.roomSocketsPerAddress,
                   "Most room sockets of one address that have not authenticated yet")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    auto& limits = options.limits;
    app.add_option("--logins-per-minute", limits.loginsPerAddressPerMinute,
                   "Device logins one address may make in a minute (0: no bound)")
        ->capture_default_str();
    app.add_option("--logins-per-connection", limits.loginsPerConnectionPerMinute,
                   "Device logins one connection may make in a minute (0: no bound)")
        ->capture_default_str();
    app.add_option("--accounts-per-hour", limits.accountsPerAddressPerHour,
                   "New accounts one address may make in an hour (0: no bound)")
        ->capture_default_str();
    app.add_option("--matches-per-hour", limits.matchesPerHour,
                   "Match reports one account may make in an hour, each paying at most what a match pays (0: no bound)")
        ->capture_default_str();
    app.add_option("--stored-notifications", limits.storedNotificationsPerUser,
                   "Notifications kept for a player who is away; the oldest go first (0: no bound)")
        ->capture_default_str();
    app.add_option("--scheduled-pushes", limits.scheduledPushesPerUser,
                   "Push messages one player may have scheduled (0: no bound)")
        ->capture_default_str();
    app.add_option("--threads", options.threads, "Network threads (default: one per core, up to 8)")
        ->check(CLI::Range(0, 256));
    std::string user;
    auto* grant = app.add_subcommand("grant-admin", "Allow a user (id or user name) the administrator view");
    grant->add_option("user", user)->required();
    auto* revoke = app.add_subcommand("revoke-admin", "Take the administrator view from a user");
    revoke->add_option("user", user)->required();
    auto* pushes = app.add_subcommand("list-pushes", "List the scheduled push messages");
    // On a parse error, and also for `--help`, the macro returns from `main` with CLI11's exit
    // code. Whether an option or subcommand was given can be asked only after this line.
    CLI11_PARSE(app, argc, argv);
    if (*portOption) options.port = port;
    // A data folder's own catalogue outranks the game's baked one.
    if (*catalogueOption)
        options.catalogue = catalogue;
    else if (!std::filesystem::exists(options.dataDir / "catalogue.json"))
        options.catalogue = BakedCatalogue();
    // Without a subcommand the program serves. The subcommands touch only the database and need no
    // catalogue.
    const bool serving = !*grant && !*revoke && !*pushes;
    if (serving && !options.catalogue && !std::filesystem::exists(options.dataDir / "catalogue.json")) {
        std::cerr << "skirlane-server: no progression catalogue: bake the content beside the program, put "
                     "catalogue.json in the data folder, or give --catalogue FILE\n";
        return 2;
    }
    // True when exactly one of the two is given: with a certificate and no key it compares false
    // with true.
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
            // Prints no header; with nothing scheduled the output is empty and the status is still
            // 0.
            server::Database db(options.dataDir / "skirlane.db");
            for (const auto& push : server::Procedures::ListPushes(db))
                // Players wrote these texts: a tab or a line break of theirs is escaped, so each push is one line
                // of four columns.
                std::cout << server::OperatorText(push.pushAt) << "\t" << server::OperatorText(push.userId) << "\t"
                          << server::OperatorText(push.title) << "\t" << server::OperatorText(push.body) << "\n";
            return 0;
        }
        return RunServer(options);
    } catch (const std::exception& error) {
        std::cerr << "skirlane-server: " << server::OperatorText(error.what()) << "\n";
        return 1;
    }
}
