/*
 * Puts a backend under the load of many simulated players and times how long they take over each
 * objective. `main` becomes either the steering process or one worker. `Steer` starts the server
 * if it was given a command, spawns the workers with their shares of the players and goes through
 * the objectives in turn: `Send` writes a command to every worker, and `AwaitAll` blocks until
 * each has answered or time is up. `RunWorker` steps a world holding its players and answers from
 * its frame loop. The processes share no memory, so both sides must agree on the text of each
 * line.
 */
#include "client/assets/asset_db.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/progression/meta_catalogue.h"
#include "client/services/loadtest/high_ccu_load.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The load test runs its players in several worker processes (each one this program with --worker), so that a
// region's worth of them fits in one machine's file and processor limits. The first process steers them
// objective by objective over pipes: it sends "run OBJECTIVE", "back" or "verify" to each worker's input and
// reads "@done", "@progress", "@back" and "@verified" lines from its output.
namespace {

using SteadyClock = std::chrono::steady_clock;
using Objective = client::HighCCUTest::Objective;

// Filled in by both kinds of process. A worker knows just what `WorkerArguments` passes on, so an
// option that workers need has to be added there too.
struct Options {
    std::string server;
    std::string serverKeyFile;
    std::int32_t connections = 1;
    bool tls = false;
    std::string caFile;
    double timeoutSeconds = 600;
    std::string content;
    std::string reward;
    std::string rewardItem;
    std::int32_t rewardCount = 1;
    // 0 means that the number is worked out from the connections.
    std::int32_t processes = 0;
    std::string serverCommand;
    bool restart = false;
    bool worker = false;
};

// Splits at the last colon. On false, `host` and `port` may already have been changed, so the
// caller must not use them.
bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    try {
        std::size_t used = 0;
        port = std::stoi(text.substr(colon + 1), &used);
        // std::stoi stops at the first character that is no digit, so the length read is compared
        // with the text's: "host:7350x" reads 4 of 5 characters and is refused. "host:" makes stoi
        // throw, which gives false as well.
        return used == text.size() - colon - 1 && port > 0 && port < 65536;
    } catch (const std::exception&) {
        return false;
    }
}

// Line ends and spaces at the end are cut off, because a key file written with an editor often
// ends in a newline that is not part of the key. Spaces at the start or inside are kept.
std::string ReadKey(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("Cannot read the server key file " + file);
    std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
    if (key.empty()) throw std::runtime_error("The server key file " + file + " is empty");
    return key;
}

/// The reward to claim: the one named on the command line, else the first of the game's victory road that the
/// medals objective unlocks, read from the baked catalogue that the server serves too.
client::HighCCUTest::Reward ChosenReward(const Options& options) {
    // A reward named by hand needs its item too, as there is no catalogue entry to take it from;
    // in this case the content is not read at all.
    if (!options.reward.empty()) {
        if (options.rewardItem.empty()) throw std::runtime_error("--reward needs --reward-item");
        return {options.reward, options.rewardItem, options.rewardCount};
    }
    // Without --content the folder stays the one that AssetDB chooses by itself.
    if (!options.content.empty()) client::AssetDB::SetContentFolder(options.content);
    const auto file = client::AssetDB::ContentFolder() / "catalogue.json";
    auto reward = client::HighCCUTest::RookieReward(client::MetaCatalogue::Load(file).victoryRoad);
    if (!reward) throw std::runtime_error("The victory road of " + file.string() + " has no reward to claim");
    return *reward;
}

// The inverse of `HighCCUTest::Name`, by which objectives travel over the pipes. A new objective
// has to be added here as well as to the order in `Steer`; `None` is not accepted.
Objective ObjectiveNamed(const std::string& name) {
    for (Objective objective :
         {Objective::ConnectAll, Objective::GiveMedals, Objective::CollectRookie, Objective::Matchmaking})
        if (name == client::HighCCUTest::Name(objective)) return objective;
    throw std::runtime_error("No objective is named " + name);
}

/// Room for every socket of the players and the server it may start: each player holds its live socket and a
/// few kept-alive requests. Above the hard limit only a privileged run may go.
void RaiseFileLimit(std::int32_t connections) {
    rlimit limit{};
    // Raising the limit is best effort: if it cannot even be read, the run goes on with what it
    // has.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // 6,000 players give 6,000 * 8 + 4,096 = 52,096 files.
    const rlim_t wanted = static_cast<rlim_t>(connections) * 8 + 4096;
    if (limit.rlim_cur >= wanted) return;
    rlimit raised = limit;
    raised.rlim_cur = wanted;
    // Where the hard limit is high enough it stays as it is, and an ordinary user may make the
    // change. Where it is not, it is raised too, which is the part that needs privileges.
    raised.rlim_max = std::max(limit.rlim_max, wanted);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) return;
    // Second try, for a run without privileges: go as far as the hard limit allows and warn if
    // that is still short.
    raised.rlim_cur = limit.rlim_max;
    raised.rlim_max = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) != 0 || raised.rlim_cur < wanted)
        std::fprintf(stderr, "Only %llu files may be open, fewer than %d players may need\n",
                     static_cast<unsigned long long>(raised.rlim_cur), static_cast<int>(wanted));
}

// ---- The worker: one share of the players, steered line by line. ----

void Report(const std::string& line) {
    // Standard output is a pipe here and so buffered in blocks; without the flush a short line
    // would stay in the buffer while the steering process waits for it.
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Gives "@done NAME FAILED TIME TIME ...", with one time in microseconds for each player, as in
// "@done NAME 2 1500 900". `PrintObjective` reads it back word by word, so the name must not
// contain a space.
std::string DoneLine(const client::HighCCUTest& test, Objective objective, std::int64_t failed) {
    std::ostringstream line;
    line << "@done " << client::HighCCUTest::Name(objective) << ' ' << failed;
    for (const auto& manager : test.connections)
        line << ' ' << std::chrono::duration_cast<std::chrono::microseconds>(manager->GetDuration()).count();
    return line.str();
}

/// The lines that arrived on the input; none of a line that is still incomplete.
std::vector<std::string> ReadCommands(std::string& pending, bool& closed) {
    std::vector<std::string> lines;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    // Waits up to a millisecond for input, then goes on for as long as more is there. A closed
    // pipe also makes poll return, so the end is noticed by the read below.
    while (poll(&in, 1, 0) > 0) {
        char buffer[512];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            // The end of the input, or an error on it, means that nobody steers any more; the
            // worker's loop ends on it.
            closed = true;
            break;
        }
        pending.append(buffer, buffer + n);
    }
    // "run X\nba" gives the line "run X" and leaves "ba" in `pending`, where the next call appends
    // the rest.
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        lines.push_back(pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    return lines;
}

int RunWorker(const Options& options, const std::string& host, int port) {
    // Each player's every call would otherwise be a line: only warnings and errors are kept.
    if (auto output = spdlog::get("skirlane")) output->set_level(spdlog::level::warn);
    engine::World world;
    world.CreateObject("Main thread").AddComponent<client::MainThreadTaskQueue>();
    auto& test = world.CreateObject("Load test").AddComponent<client::HighCCUTest>();
    // All settings are filled in before `CreateConnections` is called at the end.
    test.host = host;
    test.port = port;
    test.useSsl = options.tls;
    test.caFile = options.caFile;
    test.serverKey = ReadKey(options.serverKeyFile);
    test.connectionCount = options.connections;
    test.rewardToClaim = ChosenReward(options);
    test.CreateConnections();

    // Set from the "run" command until its "@done" line is sent, so each objective is reported
    // once.
    std::optional<Objective> running;
    std::int64_t failedBefore = 0;
    bool awaitingBack = false;
    bool verifying = false;
    // -1 is no possible count, so the first progress is sent even when it is 0.
    std::int32_t reported = -1;
    auto lastProgress = SteadyClock::now();
    std::string pending;
    bool closed = false;
    auto last = SteadyClock::now();
    while (!closed) {
        // Commands that came in together with the end of the input are still carried out, and one
        // last frame is run after them.
        for (const std::string& command : ReadCommands(pending, closed)) {
            if (command.starts_with("run ")) {
                running = ObjectiveNamed(command.substr(4));
                // failedCalls keeps counting over all objectives, so the value at the start is
                // remembered: 3 now and 5 at the end are reported as 2.
                failedBefore = test.failedCalls;
                reported = -1;
                test.ChangeObjective(*running);
            } else if (command == "back") {
                awaitingBack = true;
            } else if (command == "verify") {
                verifying = true;
                // Reading the grants back takes many frames, so the task is started and left to
                // itself; the loop looks at `verified` for the outcome.
                client::TaskExtensions::DontWaitForCompletion(test.VerifyGrants());
            } else if (command == "quit") {
                closed = true;
            }
        }
        const auto now = SteadyClock::now();
        // Capped like this, a long frame cannot make the next one jump ahead by more than a
        // quarter of a second.
        world.RunFrame(std::min(0.25f, std::chrono::duration<float>(now - last).count()));
        last = now;
        // The test returns to `None` when the objective is over. This is looked at after the
        // frame, in which the last answers may have come in.
        if (running && test.currentObjective == Objective::None) {
            Report(DoneLine(test, *running, test.failedCalls - failedBefore));
            // Progress goes out at most every 50 ms and when it has changed, so that thousands of
            // answers do not become thousands of lines.
            running.reset();
        } else if (running && now - lastProgress > std::chrono::milliseconds(50)) {
            lastProgress = now;
            if (const std::int32_t finished = test.Finished(); finished != reported) {
                reported = finished;
                Report("@progress " + std::to_string(finished));
            }
        }
        // The question is kept until it can be answered: the players may need many frames to sign
        // in again.
        if (awaitingBack && test.AllBack()) {
            awaitingBack = false;
            Report("@back " + std::to_string(test.MostLoginAttempts()));
        }
        if (verifying && test.verified) {
            verifying = false;
            // Missing grants come first, then those given again, then failed calls; `Steer` takes
            // the first two, so their order matters.
            Report("@verified " + std::to_string(test.missingGrants) + ' ' + std::to_string(test.regranted) + ' ' +
                   std::to_string(test.failedCalls));
        }
        // A short rest, so that a worker with nothing to do does not take up a whole processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

// ---- The steering process. ----

struct Worker {
    pid_t pid = 0;
    int commands = -1;
    int reports = -1;
    // Output read so far that does not yet make a whole line.
    std::string pending;
    // The worker's latest count in the current objective, not an increase.
    std::int32_t progress = 0;
    // The awaited line without its prefix; empty while the answer is outstanding.
    std::optional<std::string> lastReport;
};

/// Starts `argv` with pipes to its input and from its output.
Worker Spawn(const std::vector<std::string>& argv) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("Cannot make a worker's pipes");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("Cannot start a worker");
    if (pid == 0) {
        // Linux then kills the worker when its parent goes away, so no players are left running.
        // The setting survives the execv below.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Just input and output are replaced; the error stream stays shared, so a worker's
        // messages appear where the steering process's do.
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        // execv wants a null-terminated array of pointers. They point into the strings of `argv`,
        // which stay alive until the program is replaced.
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        // Starts this very executable, whatever folder it was called from; the first argument is
        // just the name it shows.
        execv("/proc/self/exe", args.data());
        // Reached when execv failed. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the parent.
        _exit(127);
    }
    // The parent gives up the child's ends. If it kept the write end of the reports, reading would
    // never come to an end after a worker's death, and `AwaitAll` could not notice it.
    close(toChild[0]);
    close(fromChild[1]);
    return {pid, toChild[1], fromChild[0], {}, 0, std::nullopt};
}

// A command is far shorter than what a pipe takes in one piece, so anything but a full write
// counts as a dead worker. SIGPIPE is ignored by `main`, which is why this shows as a failed
// write.
void Send(const std::vector<Worker>& workers, const std::string& command) {
    const std::string line = command + "\n";
    for (const Worker& worker : workers)
        if (write(worker.commands, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            throw std::runtime_error("A worker stopped listening");
}

/// Reads what the workers said until each has given a line starting with `prefix` (kept in `lastReport`), or the
/// deadline passed; `onProgress` sees the sum of the workers' progress whenever it changes.
bool AwaitAll(std::vector<Worker>& workers, const std::string& prefix, SteadyClock::time_point deadline,
              const std::function<void(std::int32_t)>& onProgress = {}) {
    // Old answers are dropped so that they cannot satisfy this wait. `pending` is kept, as it may
    // hold the start of a line.
    for (Worker& worker : workers) {
        worker.lastReport.reset();
        worker.progress = 0;
    }
    std::vector<pollfd> fds;
    fds.reserve(workers.size());
    // fds[i] belongs to workers[i], so the list of workers must not change during the wait.
    for (const Worker& worker : workers) fds.push_back({worker.reports, POLLIN, 0});
    while (true) {
        // Looked at before the deadline, so answers that are all in count even if time has just
        // run out.
        if (std::ranges::all_of(workers, [](const Worker& w) { return w.lastReport.has_value(); })) return true;
        if (SteadyClock::now() > deadline) return false;
        // Wakes up every 100 ms so that the deadline is checked even when no worker says anything.
        // A failed poll, such as one cut short by a signal, is simply tried again.
        if (poll(fds.data(), fds.size(), 100) < 0) continue;
        bool progressed = false;
        for (std::size_t i = 0; i < workers.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[65536];
            const ssize_t n = read(workers[i].reports, buffer, sizeof buffer);
            // A read of 0 bytes means that the worker has closed its output; this throws even if
            // it had already answered.
            if (n <= 0) throw std::runtime_error("A worker ended early");
            Worker& worker = workers[i];
            worker.pending.append(buffer, buffer + n);
            for (auto end = worker.pending.find('\n'); end != std::string::npos; end = worker.pending.find('\n')) {
                std::string line = worker.pending.substr(0, end);
                worker.pending.erase(0, end + 1);
                // Progress is handled before the awaited prefix; a line that is neither is
                // dropped.
                if (line.starts_with("@progress ")) {
                    worker.progress = std::stoi(line.substr(10));
                    progressed = true;
                } else if (line.starts_with(prefix)) {
                    worker.lastReport = line.substr(prefix.size());
                }
            }
        }
        if (progressed && onProgress) {
            // Added up once after all workers were read, not for each line: 300 and 250 finished
            // give one call with 550. The callback may take its time, but the deadline keeps
            // running meanwhile.
            std::int32_t sum = 0;
            for (const Worker& worker : workers) sum += worker.progress;
            onProgress(sum);
        }
    }
}

/// The server the load test runs itself, from the command line it was given, so that it can kill it and start
/// it again on the same folder and ports.
class ServerProcess {
public:
    explicit ServerProcess(std::string command) : command_(std::move(command)) {}
    // Also runs when an exception leaves `Steer`, so the server is stopped on that path too.
    ~ServerProcess() { Stop(SIGTERM); }

    // Returns once the server accepts connections. The previous process must have been stopped
    // first, as its pid is overwritten here.
    void Start(const std::string& host, int port) {
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("Cannot start the server");
        if (pid_ == 0) {
            // The server goes with the load test, however the load test ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // With "exec" the shell is replaced by the server, so pid_ is the server itself:
            // signals reach it and not a shell around it, and the memory read is its own.
            execl("/bin/sh", "sh", "-c", ("exec " + command_).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = SteadyClock::now() + std::chrono::seconds(60);
        while (!Accepts(host, port)) {
            int status = 0;
            // Notices a server that ended at once, without waiting out the minute. The call has
            // already collected the process, so pid_ is cleared to keep `Stop` from signalling a
            // number that is no longer its own.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                throw std::runtime_error("The server command ended before it listened: " + command_);
            }
            // pid_ stays set here, so the destructor still ends the silent server.
            if (SteadyClock::now() > deadline) throw std::runtime_error("The server did not listen within a minute");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    void Stop(int signal) {
        if (pid_ <= 0) return;
        // Read before the signal, because the figures in /proc go with the process.
        peakKilobytes_ = std::max(peakKilobytes_, PeakKilobytes());
        kill(pid_, signal);
        int status = 0;
        // Waits until the process is really gone, so that its ports and folder are free for the
        // next `Start`.
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    /// The highest resident memory of the server processes so far, in kilobytes.
    long Peak() { return std::max(peakKilobytes_, PeakKilobytes()); }

private:
    // Tests readiness by opening a connection and closing it again at once.
    static bool Accepts(const std::string& host, int port) {
        // Asking for stream sockets keeps the other socket types out of the answer.
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
        const int fd = socket(found->ai_family, SOCK_STREAM, 0);
        const bool ok = fd >= 0 && connect(fd, found->ai_addr, found->ai_addrlen) == 0;
        if (fd >= 0) close(fd);
        freeaddrinfo(found);
        return ok;
    }

    long PeakKilobytes() const {
        if (pid_ <= 0) return 0;
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        // For "VmHWM:  204800 kB" the label is cut off, and std::stol skips the blanks and stops
        // before the unit: 204800. If the process is gone the file does not open, and the result
        // is 0.
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
        return 0;
    }

    std::string command_;
    // 0 while no server runs, which makes `Stop` do nothing.
    pid_t pid_ = 0;
    long peakKilobytes_ = 0;
};

// Passes on what a worker needs, with its own share in place of the total. Timeout, restart and
// server command stay behind, since the steering process alone acts on them.
std::vector<std::string> WorkerArguments(const Options& options, std::int32_t connections) {
    std::vector<std::string> argv = {"skirlane-loadtest", "--worker",
                                     "--server",          options.server,
                                     "--server-key-file", options.serverKeyFile,
                                     "--connections",     std::to_string(connections)};
    if (options.tls) argv.emplace_back("--tls");
    if (!options.caFile.empty()) argv.insert(argv.end(), {"--ca-file", options.caFile});
    if (!options.content.empty()) argv.insert(argv.end(), {"--content", options.content});
    if (!options.reward.empty()) argv.insert(argv.end(), {"--reward", options.reward});
    if (!options.rewardItem.empty()) argv.insert(argv.end(), {"--reward-item", options.rewardItem});
    // Passed in any case; `ChosenReward` uses the count just for a reward that is named.
    argv.insert(argv.end(), {"--reward-count", std::to_string(options.rewardCount)});
    return argv;
}

/// Prints the objective's time and the spread of its per-player times, as one process of players does.
std::int64_t PrintObjective(Objective objective, SteadyClock::duration taken, const std::vector<Worker>& workers) {
    std::vector<client::HighCCUTest::Clock::duration> durations;
    std::int64_t failed = 0;
    for (const Worker& worker : workers) {
        std::istringstream line(worker.lastReport.value_or(""));
        std::string name;
        std::int64_t workerFailed = 0;
        // A worker without a report gives an empty line, from which nothing is read, so it counts
        // as 0 failures and no times.
        line >> name >> workerFailed;
        failed += workerFailed;
        // Reads until the line is used up. The times of all workers go into one list, so the
        // spread is that of all players and not of averages.
        for (long long micros = 0; line >> micros;) durations.emplace_back(std::chrono::microseconds(micros));
    }
    using client::HighCCUTest;
    if (failed > 0)
        std::fprintf(stderr, "%lld calls failed in %s\n", static_cast<long long>(failed), HighCCUTest::Name(objective));
    // The time taken is what the steering process measured, pipes included, while the statistics
    // come from the players' own times.
    std::fprintf(stderr, "Objective completed: %s Time taken: %s\n", HighCCUTest::Name(objective),
                 HighCCUTest::FormatSpan(std::chrono::duration_cast<HighCCUTest::Clock::duration>(taken)).c_str());
    if (!durations.empty()) std::fprintf(stderr, "Stats: %s\n", HighCCUTest::StatsOf(durations).c_str());
    return failed;
}

int Steer(const Options& options, const std::string& host, int port) {
    // Comes first because limits are inherited: the server and the workers started below get the
    // raised one.
    RaiseFileLimit(options.connections);
    std::optional<ServerProcess> server;
    if (!options.serverCommand.empty()) {
        server.emplace(options.serverCommand);
        // The server listens before the first worker is started, so no player connects too early.
        server->Start(host, port);
    } else if (options.restart) {
        std::fprintf(stderr, "--restart needs --server-command: the load test kills and starts the server itself\n");
        return 1;
    }
    // A worker holds at most about two thousand players: its one thread steps them all every frame.
    const std::int32_t processes =
        std::max(1, options.processes > 0 ? options.processes : (options.connections + 1999) / 2000);
    // The number of processes is rounded up: 5,000 players give (5,000 + 1,999) / 2,000 = 3, and
    // exactly 6,000 give 3 as well.
    std::vector<Worker> workers;
    std::int32_t given = 0;
    for (std::int32_t i = 0; i < processes; ++i) {
        // Shares in games of six, so that each worker's players can fill whole games among themselves too.
        std::int32_t share = (options.connections - given) / (processes - i);
        // 5,000 players in 3 processes: 1,666 is cut to 1,662, half of the remaining 3,338 is
        // 1,669 and is cut to 1,668, and the last takes the 1,670 left. The last share is not cut,
        // so nobody is lost.
        if (i + 1 < processes) share -= share % 6;
        given += share;
        // With few players the early shares can be cut to 0: 7 players in 4 processes give 0, 0, 0
        // and 7, so a single worker is started.
        if (share > 0) workers.push_back(Spawn(WorkerArguments(options, share)));
    }
    std::fprintf(stderr, "Created %d connections to backend in %zu processes.\n", options.connections, workers.size());

    // Not a limit for the whole run: each objective gets this much, and so do the return and the
    // check after a restart.
    const auto timeout =
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(options.timeoutSeconds));
    std::int64_t failed = 0;
    std::int64_t cutByRestart = 0;
    bool grantsIntact = true;
    int exitCode = 0;
    const std::vector<Objective> order = {Objective::ConnectAll, Objective::GiveMedals, Objective::CollectRookie,
                                          Objective::Matchmaking};
    for (Objective objective : order) {
        const char* name = client::HighCCUTest::Name(objective);
        // Taken before the command is sent, so the time includes its way to the workers.
        const auto start = SteadyClock::now();
        Send(workers, std::string("run ") + name);
        // The restart comes in the middle of the grants: half of them answered, the rest under way.
        const bool restartHere = options.restart && objective == Objective::GiveMedals;
        std::optional<SteadyClock::time_point> restarted;
        // Called from inside `AwaitAll`, so the server is killed while the workers still wait for
        // their answers.
        auto onProgress = [&](std::int32_t finished) {
            // `restarted` makes this happen once: with 1,200 players, at the first sum of 600 or
            // more. A restart implies a server command, as checked above, so `server` is set.
            if (!restartHere || restarted || finished < options.connections / 2) return;
            // SIGKILL leaves the server no moment to save anything, so just what it had already
            // stored can survive.
            server->Stop(SIGKILL);
            std::fprintf(stderr, "Killed the server with %d of %d grants answered\n", finished, options.connections);
            server->Start(host, port);
            // Taken after `Start` has returned, so the time until the players are back does not
            // include the server's own start.
            restarted = SteadyClock::now();
        };
        if (!AwaitAll(workers, "@done ", start + timeout, onProgress)) {
            std::fprintf(stderr, "%s did not finish in %g seconds\n", name, options.timeoutSeconds);
            // Leaves the loop and not the function, so that the workers are still told to quit and
            // the server is stopped.
            exitCode = 1;
            break;
        }
        const std::int64_t objectiveFailed = PrintObjective(objective, SteadyClock::now() - start, workers);
        if (!restartHere) {
            failed += objectiveFailed;
            continue;
        }
        // Calls cut by the kill are expected, so they are kept apart and do not make the run fail.
        cutByRestart = objectiveFailed;
        if (!restarted) {
            // On a quick server every grant may be answered between two progress lines: the kill then comes once
            // all of them are, so that the restart is still measured and every grant must still be there.
            server->Stop(SIGKILL);
            std::fprintf(stderr, "Killed the server with all %d grants answered\n", options.connections);
            server->Start(host, port);
            restarted = SteadyClock::now();
        }
        Send(workers, "back");
        // The deadline is counted from the restart and not from the start of the objective.
        if (!AwaitAll(workers, "@back ", *restarted + timeout)) {
            std::fprintf(stderr, "Not every player came back in %g seconds of the restart\n", options.timeoutSeconds);
            exitCode = 1;
            break;
        }
        // Each worker reports its own highest number, so the highest of those is the one for all
        // players.
        long long mostLogins = 0;
        for (const Worker& worker : workers)
            mostLogins = std::max(mostLogins, std::stoll(worker.lastReport.value_or("0")));
        std::fprintf(stderr,
                     "Back after the restart: all %d players signed in with their live sockets up in %.2f s; "
                     "the most logins one player tried: %lld\n",
                     options.connections, std::chrono::duration<double>(SteadyClock::now() - *restarted).count(),
                     mostLogins);
        // Sent after everyone is back, because the grants are read over the players' renewed
        // sessions.
        Send(workers, "verify");
        if (!AwaitAll(workers, "@verified ", SteadyClock::now() + timeout)) {
            std::fprintf(stderr, "The grants could not be read back in %g seconds\n", options.timeoutSeconds);
            exitCode = 1;
            break;
        }
        long long missing = 0, regranted = 0;
        for (const Worker& worker : workers) {
            std::istringstream line(worker.lastReport.value_or(""));
            long long workerMissing = 0, workerRegranted = 0;
            line >> workerMissing >> workerRegranted;
            missing += workerMissing;
            regranted += workerRegranted;
        }
        // One missing grant is enough to fail the run; medals given again after the kill do not
        // count against it.
        grantsIntact = missing == 0;
        std::fprintf(stderr,
                     "Grants acknowledged before the kill and missing after it: %lld; %lld calls cut by the kill, "
                     "their medals given again: %lld\n",
                     missing, static_cast<long long>(cutByRestart), regranted);
    }
    // Also reached after a timeout; a worker obeys at its next turn of the loop, whatever its
    // players are doing.
    Send(workers, "quit");
    for (Worker& worker : workers) {
        int status = 0;
        waitpid(worker.pid, &status, 0);
        close(worker.commands);
        close(worker.reports);
    }
    if (server) {
        // Covers the killed server as well as its successor: 204,800 kB is printed as 200 MB.
        std::fprintf(stderr, "Server peak memory: %ld MB\n", server->Peak() / 1024);
        server->Stop(SIGTERM);
    }
    if (exitCode != 0) return exitCode;
    // The single line for standard output, and just for a run that got through all objectives; the
    // rest goes to the error stream.
    std::printf("All objectives finished; %lld calls failed\n", static_cast<long long>(failed));
    return failed == 0 && grantsIntact ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Drives many backend connections through the load objectives: log in, medals, a reward, "
                 "matchmaking"};
    Options options;
    cli.add_option("--server", options.server, "The backend")->type_name("HOST:PORT")->required();
    cli.add_option("--server-key-file", options.serverKeyFile, "File holding the backend's server key")->required();
    // The range also keeps the number above 0, on which the division into shares relies.
    cli.add_option("--connections", options.connections,
                   "Number of simulated players (a multiple of 6 lets matchmaking finish)")
        ->check(CLI::Range(1, 100000));
    cli.add_flag("--tls", options.tls, "Connect over TLS");
    cli.add_option("--ca-file", options.caFile, "Certificate authority file for --tls");
    cli.add_option("--timeout", options.timeoutSeconds, "Seconds before giving up on an objective");
    cli.add_option("--content", options.content, "Folder of the baked content (default: beside the program)");
    cli.add_option("--reward", options.reward,
                   "The reward that every player claims (default: the victory road's first one)");
    cli.add_option("--reward-item", options.rewardItem, "The reward's item, with --reward");
    cli.add_option("--reward-count", options.rewardCount, "The reward's item count");
    // The range starts at 1, so the 0 that stands for "work it out" comes from leaving the option
    // away.
    cli.add_option("--processes", options.processes,
                   "Worker processes the players are shared among (default: one per 2,000 players)")
        ->check(CLI::Range(1, 64));
    cli.add_option("--server-command", options.serverCommand,
                   "Starts the server with this shell command line and stops it at the end")
        ->type_name("COMMAND");
    cli.add_flag("--restart", options.restart,
                 "Halfway through the grants, kill the server (kill -9) and start it again with --server-command; "
                 "print how long until every player is back and whether an acknowledged grant is missing");
    // An empty group hides the option from the help, as it is meant for `Spawn` and not for
    // people.
    cli.add_flag("--worker", options.worker, "Run one share of the players, steered by another load test")->group("");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    std::string host;
    int port = 0;
    if (!SplitHostPort(options.server, host, port)) {
        std::fprintf(stderr, "--server needs HOST:PORT, not %s\n", options.server.c_str());
        return 1;
    }
    // A worker stays silent, since the steering process has already said it for the total. Of 100
    // players, 100 % 6 = 4 are left over.
    if (options.connections % 6 != 0 && !options.worker)
        std::fprintf(stderr,
                     "Matchmaking forms games of 6: of %d connections some are never matched, and that objective "
                     "waits until --timeout\n",
                     options.connections);
    // `Send` relies on this to see a dead worker as a failed write. An ignored signal stays
    // ignored across execv, so the programs started from here begin with it ignored too.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        if (options.worker) return RunWorker(options, host, port);
        // Each worker reads the key and the reward itself; a mistake in them is told here once.
        static_cast<void>(ReadKey(options.serverKeyFile));
        // Done before `Steer`, so a mistake ends the run before a server or worker is started.
        static_cast<void>(ChosenReward(options));
        return Steer(options, host, port);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
