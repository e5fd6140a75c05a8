#include "tests/endurance/endurance_scale.h"
#include "tests/endurance/random_walk.h"
#include "tests/journeys/journey_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The buttons that lead deeper in a 1280 x 720 window: battle, practice, custom games, a list's first row, create
// and start a room, more bots, the match menu, leave the match, back to the menus.
const std::vector<std::pair<int, int>> MenuLandmarks{{1092, 632}, {174, 344}, {174, 446}, {640, 245}, {772, 594},
                                                     {772, 614},  {562, 484}, {1218, 62}, {640, 430}, {640, 488}};
// The game's own keys (abilities, walking, the menu) and some it does not use.
const std::vector<std::string> GameKeys{"q",      "w",      "e",   "r",         "x",  "z",    "space", "Shift_L",
                                        "Escape", "Return", "Tab", "BackSpace", "Up", "Left", "a",     "1"};

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

bool AwaitLog(const std::filesystem::path& log, const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Contents(log).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

/// The screens that the log says were shown, each once.
std::string Screens(const std::string& log) {
    std::set<std::string> screens;
    for (auto at = log.find("] Show "); at != std::string::npos; at = log.find("] Show ", at + 1))
        screens.insert(log.substr(at + 7, log.find('\n', at) - at - 7));
    std::string list;
    for (const auto& screen : screens) list += (list.empty() ? "" : ", ") + screen;
    return list;
}

/// What a sanitizer, the runtime or the game's own error border wrote when something went wrong.
std::vector<std::string> Faults(const std::string& log) {
    std::vector<std::string> found;
    for (const char* sign : {"ERROR: AddressSanitizer", "runtime error:", "terminate called", "Segmentation fault",
                             "uncaught", "Uncaught"}) {
        if (log.find(sign) != std::string::npos) found.emplace_back(sign);
    }
    return found;
}

/// One game program on a display of its own, walked at random from its first screen. When the walk quits the
/// game the ordinary way (the region changer restarts it, as on a phone), it starts again and walks on.
struct Walk {
    backendtest::TempDir folder;
    journey::Display display;
    std::filesystem::path log = folder.Path() / "game.log";
    std::vector<std::string> arguments;
    std::unique_ptr<journey::Process> game;

    /// Starts the game with `extra` arguments; with a server key, on that server.
    /// A walk of the game started with `extra`; against `server`, on an account whose new player's road is done, so
    /// that the walk starts in the menus.
    explicit Walk(const std::vector<std::string>& extra, const backendtest::ServerProcess* server = nullptr) {
        // The GL driver's allocations lose their module before a leak check could tell them from ours.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
        const std::filesystem::path profile = folder.Path() / "profile";
        std::filesystem::create_directories(profile);
        if (server != nullptr) {
            journey::FinishOnboarding(folder.Path(), "profile", *server);
            std::ofstream(profile / "backend.cfg") << "serverKey=" << server->ServerKey() << "\n";
        }
        // No programs on the path: a button that opens an address in a browser must not start one.
        arguments = {"/usr/bin/env",
                     "PATH=" + (folder.Path() / "no-programs").string(),
                     SKIRLANE_GAME_BINARY,
                     "--profile",
                     profile.string(),
                     "--width",
                     "1280",
                     "--height",
                     "720",
                     "--verbose"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        Start();
    }

    /// Starts (or starts again) the game; gives its process once it runs the game's program.
    pid_t Start() {
        game.reset();
        game = std::make_unique<journey::Process>(arguments, display.Name(), log);
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        pid_t pid = 0;
        while ((pid = endurance::ChildNamed("skirlane")) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        return pid;
    }

    /// `steps` random inputs from `seed`; stops at the first step after which the game has failed or hangs.
    void Run(unsigned seed, int steps, const std::vector<std::pair<int, int>>& landmarks) {
        pid_t pid = endurance::ChildNamed("skirlane");
        ASSERT_NE(pid, 0) << "the game is not running";
        endurance::RandomWalk walk(display.Name(), pid, seed, landmarks, GameKeys);
        int restarts = 0;
        for (int step = 0; step < steps; ++step) {
            const auto outcome = walk.Step();
            if (outcome == endurance::RandomWalk::Outcome::Worked) continue;
            ASSERT_NE(outcome, endurance::RandomWalk::Outcome::Hung)
                << "the game did no work for half a minute at step " << step << " after " << walk.Last() << "\n"
                << Contents(log);
            const auto status = endurance::EndStatus(pid);
            ASSERT_EQ(status, 0) << "the game failed at step " << step << " after " << walk.Last() << "\n"
                                 << Contents(log);
            ++restarts;
            pid = Start();
            ASSERT_NE(pid, 0) << "the game did not start again";
            walk.Follow(pid);
        }
        std::printf("Random walk of %d steps from seed %u, the game started again %d times\n", steps, seed, restarts);
        game->Stop(SIGTERM);
        const std::string text = Contents(log);
        std::printf("Screens shown: %s\n", Screens(text).c_str());
        EXPECT_TRUE(Faults(text).empty()) << text;
    }
};

TEST(RandomWalk, TheMenusSurviveSeededClicksAndKeys) {
    backendtest::TempDir data;
    backendtest::ServerProcess server(data.Path() / "server");
    Walk walk({"--server", "127.0.0.1:" + std::to_string(server.Port())}, &server);
    ASSERT_TRUE(AwaitLog(walk.log, "Show Lobby", 90s)) << Contents(walk.log);
    walk.Run(20261229, 150 * endurance::Scale(), MenuLandmarks);
}

TEST(RandomWalk, AMatchSurvivesSeededClicksAndKeys) {
    Walk walk({"--local", "deathmatch", "--bots", "5"});
    walk.Run(7, 150 * endurance::Scale(), {});
}

} // namespace
