/*
 * Sets up and drives journeys: it prepares profiles and accounts, runs each game on an X display
 * of its own, and plays it with xdotool. Input goes in as X events, and results come back through
 * the game's log, which is read afresh at each look. Profile and account meet through the device
 * id made from the profile's name, so that setup must come before the game starts. Calls that wait
 * or hold block the caller.
 */
#include "tests/journeys/journey_fixture.h"

#include "tests/journeys/wait_limit.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace journey {

namespace {
/// The game reads its device id from the profile: 32 lower-case hex digits, here made from the name.
std::string DeviceIdFor(const std::string& name) {
    std::string deviceId;
    // Each character gives one digit, its code modulo 16: "abc" (97, 98, 99) gives 1, 2, 3 and
    // then 29 zeros. Different names can share an id, as "a" and "q" both give 1, so names on one
    // server must differ in these digits.
    for (unsigned char c : name) deviceId += "0123456789abcdef"[c % 16];
    deviceId.resize(32, '0');
    return deviceId;
}
} // namespace

void PrepareProfile(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path profile = folder / name;
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "device_id") << DeviceIdFor(name) << "\n";
}

void FinishOnboarding(const std::filesystem::path& folder, const std::string& name,
                      const backendtest::ServerProcess& server, const std::vector<std::string>& leaveClear) {
    PrepareProfile(folder, name);
    const std::string deviceId = DeviceIdFor(name);
    auto world = backendtest::MakeWorld(deviceId);
    // Connects with the id that the profile holds, so the account changed here is the one that the
    // profile's game will use.
    auto connection = backendtest::Connect(server, deviceId);
    backendtest::BringUp(*world, *connection);
    if (name.size() >= 4) backendtest::Await(*world, connection->UpdateUsername(name)); // The backend's shortest.
    for (const char* flag : {"controlsLearned", "setUsernameComplete", "practiceGameComplete",
                             "rookieSelectionComplete", "lootboxTutorialComplete", "hasPlayedMultiplayerGame",
                             "consideredInvitingFriends", "hasConsideredFriendingReferrer", "hasTrackedCompletion"})
        if (std::find(leaveClear.begin(), leaveClear.end(), flag) == leaveClear.end())
            backendtest::Await(*world, connection->SetOnboardingState(flag, true));
}

Display::Display() {
    // The X server picks a free display itself and writes its number on the pipe.
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    server_ =
        std::make_unique<Process>(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                                           "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
                                  "", std::filesystem::temp_directory_path() / "skirlane-journey-xvfb.log", fds[1]);
    // This process must drop its write end: if the X server exits without writing, the read below
    // then returns 0 and ends the loop instead of waiting for ever.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("The X server did not start");
    name_ = ":" + number;
}

// The display is a member declared before the process, so it is up when this body starts and is
// taken down after the game, which would otherwise lose its screen.
Game::Game(const std::filesystem::path& folder, const std::string& name, const backendtest::ServerProcess& server,
           const std::string& host, const std::string& link)
    : log_(folder / (name + ".log")) {
    const std::filesystem::path profile = folder / name;
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "backend.cfg") << "serverKey=" << server.ServerKey() << "\n";
    // Taken before the launch, so that times measured from it include the program's start.
    started_ = std::chrono::steady_clock::now();
    std::vector<std::string> argv{SKIRLANE_GAME_BINARY,
                                  "--profile",
                                  profile.string(),
                                  "--server",
                                  host + ":" + std::to_string(server.Port()),
                                  "--width",
                                  "1280",
                                  "--height",
                                  "720",
                                  "--verbose"};
    if (!link.empty()) argv.push_back(link);
    process_ = std::make_unique<Process>(argv, display_.Name(), log_);
}

namespace {
// A log that does not exist yet reads as empty, so waiting may begin before the game has written
// anything.
std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream all;
    all << file.rdbuf();
    return all.str();
}
} // namespace

int Game::Count(const std::string& text) const {
    const std::string body = Read(log_);
    int count = 0;
    for (auto at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++count;
    return count;
}

// Lines already in the log count too: to wait for a second occurrence pass 2, as 1 would return at
// once.
bool Game::WaitFor(const std::string& text, std::chrono::seconds limit, int count) const {
    return WaitUntil(text, std::chrono::steady_clock::now() + Stretched(limit), count);
}

bool Game::WaitUntil(const std::string& text, std::chrono::steady_clock::time_point deadline, int count) const {
    while (Count(text) < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void Game::Click(int x, int y) const {
    const std::string command = "DISPLAY=" + display_.Name() + " /usr/bin/xdotool mousemove " + std::to_string(x) +
                                " " + std::to_string(y) + " click 1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("xdotool failed");
}

// Blocks for the whole hold. The span is passed in seconds: 250 ms becomes "0.250000".
void Game::Hold(int x, int y, std::chrono::milliseconds held) const {
    // The X tool holds the button itself, so the release follows the press by the same span on any machine.
    const std::string command = "DISPLAY=" + display_.Name() + " /usr/bin/xdotool mousemove " + std::to_string(x) +
                                " " + std::to_string(y) + " mousedown 1 sleep " +
                                std::to_string(static_cast<double>(held.count()) / 1000.0) + " mouseup 1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("xdotool failed");
}

void Game::Freeze(std::chrono::milliseconds held) const {
    process_->Signal(SIGSTOP);
    std::this_thread::sleep_for(held);
    process_->Signal(SIGCONT);
}

bool Game::ClickUntil(int x, int y, const std::string& text, std::chrono::seconds limit) const {
    // A click that lands before its target is up is lost: click again every two seconds, or longer on a busy
    // machine, where a click that did land may take that long to show.
    const int before = Count(text);
    const auto deadline = std::chrono::steady_clock::now() + Stretched(limit);
    while (std::chrono::steady_clock::now() < deadline) {
        Click(x, y);
        // Worked out again for each click, since the load may change: a stretch of 1.5 gives 3000
        // ms. The deadline is tested only between clicks, so the last wait can run past it by
        // about one such span.
        const auto retry = std::chrono::milliseconds(static_cast<std::int64_t>(2000 * LoadStretch()));
        // One more than before the first click, so older lines do not count: with 2 in the log, it
        // waits for 3.
        if (WaitUntil(text, std::chrono::steady_clock::now() + retry, before + 1)) return true;
    }
    return false;
}

// Keyed by tick, so a tick logged twice keeps its last checksum. The checksum stays text, so its
// size does not matter: "Verified tick 120: checksum 987" gives 120 and "987".
std::map<std::int32_t, std::string> Game::Checksums() const {
    static const std::regex line(R"(Verified tick (\d+): checksum (\d+))");
    const std::string body = Read(log_);
    std::map<std::int32_t, std::string> checksums;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), line); it != std::sregex_iterator(); ++it)
        checksums[std::stoi((*it)[1].str())] = (*it)[2].str();
    return checksums;
}

// The text goes to the shell unquoted, where a space or a semicolon would change the command, so
// anything but letters and digits throws before a key is sent.
void Game::Type(const std::string& text) const {
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) throw std::invalid_argument("Only letters and digits");
    const std::string command = "DISPLAY=" + display_.Name() + " /usr/bin/xdotool type --delay 100 " + text;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("xdotool failed");
}

// Letters only for the same reason as in Type, which also rules out key names such as "F1" or
// "Page_Up".
void Game::Press(const std::string& key, int times) const {
    for (char c : key)
        if (!std::isalpha(static_cast<unsigned char>(c))) throw std::invalid_argument("Only key names of letters");
    const std::string command =
        "DISPLAY=" + display_.Name() + " /usr/bin/xdotool key --repeat " + std::to_string(times) + " --delay 60 " + key;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("xdotool failed");
}

std::filesystem::path KeepLogs(const std::filesystem::path& folder, const std::string& test) {
    const auto kept = std::filesystem::temp_directory_path() / "skirlane-journeys" / test;
    std::filesystem::create_directories(kept);
    // Looks at the top level only, where the games write their logs; the server's lies one folder
    // down and is copied on its own below.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".log")
            std::filesystem::copy_file(entry.path(), kept / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    if (const auto server = folder / "server" / "server.log"; std::filesystem::exists(server))
        std::filesystem::copy_file(server, kept / "server.log", std::filesystem::copy_options::overwrite_existing);
    return kept;
}

} // namespace journey
