#include "client/assets/asset_db.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/meta/progression/meta_catalogue.h"
#include "client/services/loadtest/high_ccu_test.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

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
};

bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    try {
        std::size_t used = 0;
        port = std::stoi(text.substr(colon + 1), &used);
        return used == text.size() - colon - 1 && port > 0 && port < 65536;
    } catch (const std::exception&) {
        return false;
    }
}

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
    if (!options.reward.empty()) {
        if (options.rewardItem.empty()) throw std::runtime_error("--reward needs --reward-item");
        return {options.reward, options.rewardItem, options.rewardCount};
    }
    if (!options.content.empty()) client::AssetDB::SetContentFolder(options.content);
    const auto file = client::AssetDB::ContentFolder() / "catalogue.json";
    auto reward = client::HighCCUTest::RookieReward(client::MetaCatalogue::Load(file).victoryRoad);
    if (!reward) throw std::runtime_error("The victory road of " + file.string() + " has no reward to claim");
    return *reward;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Drives many backend connections through the load objectives: log in, medals, a reward, "
                 "matchmaking"};
    Options options;
    cli.add_option("--server", options.server, "The backend")->type_name("HOST:PORT")->required();
    cli.add_option("--server-key-file", options.serverKeyFile, "File holding the backend's server key")->required();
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
    if (options.connections % 6 != 0)
        std::fprintf(stderr,
                     "Matchmaking forms games of 6: of %d connections some are never matched, and that objective "
                     "waits until --timeout\n",
                     options.connections);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        engine::World world;
        world.CreateObject("Main thread").AddComponent<client::MainThreadTaskQueue>();
        auto& test = world.CreateObject("Load test").AddComponent<client::HighCCUTest>();
        test.host = host;
        test.port = port;
        test.useSsl = options.tls;
        test.caFile = options.caFile;
        test.serverKey = ReadKey(options.serverKeyFile);
        test.connectionCount = options.connections;
        test.rewardToClaim = ChosenReward(options);
        test.CreateConnections();

        using Objective = client::HighCCUTest::Objective;
        const std::vector<Objective> order = {Objective::ConnectAll, Objective::GiveMedals, Objective::CollectRookie,
                                              Objective::Matchmaking};
        using SteadyClock = std::chrono::steady_clock;
        auto last = SteadyClock::now();
        for (Objective objective : order) {
            test.ChangeObjective(objective);
            const auto deadline = SteadyClock::now() + std::chrono::duration<double>(options.timeoutSeconds);
            while (test.currentObjective != Objective::None) {
                if (SteadyClock::now() > deadline) {
                    std::fprintf(stderr, "%s did not finish in %g seconds\n", client::HighCCUTest::Name(objective),
                                 options.timeoutSeconds);
                    return 1;
                }
                const auto now = SteadyClock::now();
                world.RunFrame(std::min(0.25f, std::chrono::duration<float>(now - last).count()));
                last = now;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        std::printf("All objectives finished; %lld calls failed\n", static_cast<long long>(test.failedCalls));
        return test.failedCalls == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
