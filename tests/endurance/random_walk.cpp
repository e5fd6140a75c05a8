#include "tests/endurance/random_walk.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace endurance {

namespace {

/// The fields of /proc/<pid>/stat after the program name (which may hold spaces), from the state on.
std::vector<std::string> StatFields(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) return {};
    const auto close = line.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream rest(line.substr(close + 1));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

std::string ProgramName(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

} // namespace

long CpuTicks(pid_t pid) {
    // After the name: state, ppid, ... utime is the 14th field of the line and stime the 15th.
    const std::vector<std::string> fields = StatFields(pid);
    if (fields.size() < 13 || fields[0] == "Z" || fields[0] == "X") return -1;
    return std::stol(fields[11]) + std::stol(fields[12]);
}

std::optional<int> EndStatus(pid_t pid) {
    // A process whose first thread has ended reads as a zombie while its other threads are still finishing.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return std::nullopt;
        if (info.si_pid != 0) return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
        if (std::chrono::steady_clock::now() > limit) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

pid_t ChildNamed(const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string file = entry.path().filename().string();
        if (file.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(file));
        const std::vector<std::string> fields = StatFields(pid);
        if (fields.size() > 1 && std::stol(fields[1]) == getpid() && ProgramName(pid) == name) return pid;
    }
    return 0;
}

RandomWalk::RandomWalk(std::string display, pid_t game, unsigned seed, std::vector<std::pair<int, int>> landmarks,
                       std::vector<std::string> keys)
    : display_(std::move(display)), game_(game), random_(seed), landmarks_(std::move(landmarks)),
      keys_(std::move(keys)) {}

std::pair<int, int> RandomWalk::Place() {
    if (!landmarks_.empty() && random_() % 3 == 0) return landmarks_[random_() % landmarks_.size()];
    return {static_cast<int>(random_() % 1280), static_cast<int>(random_() % 720)};
}

void RandomWalk::Send(const std::string& arguments) {
    last_.push_back(arguments);
    if (last_.size() > 6) last_.erase(last_.begin());
    const std::string command = "DISPLAY=" + display_ + " /usr/bin/xdotool " + arguments;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("xdotool failed: " + arguments);
}

std::string RandomWalk::Last() const {
    std::string text;
    for (const auto& step : last_) text += (text.empty() ? "" : ", ") + step;
    return text;
}

RandomWalk::Outcome RandomWalk::Step() {
    const auto [x, y] = Place();
    const std::string at = "mousemove " + std::to_string(x) + " " + std::to_string(y);
    const unsigned kind = random_() % 10;
    if (kind < 4) {
        Send(at + " click 1");
    } else if (kind < 5) {
        // A press held while the game draws, then released where it began: the pad and the aim of a match.
        Send(at + " mousedown 1");
        if (const Outcome held = AwaitWork(); held != Outcome::Worked) return held;
        Send("mouseup 1");
    } else if (kind < 6) {
        const auto [toX, toY] = Place();
        Send(at + " mousedown 1 mousemove " + std::to_string(toX) + " " + std::to_string(toY) + " mouseup 1");
    } else if (kind < 7) {
        Send(at + " click " + std::string(random_() % 2 == 0 ? "4" : "5"));
    } else if (kind < 8) {
        Send(at + " click 3");
    } else if (!keys_.empty()) {
        Send("key " + keys_[random_() % keys_.size()]);
    }
    return AwaitWork();
}

RandomWalk::Outcome RandomWalk::AwaitWork() {
    // Two ticks of the game's own processor time: at least a frame or two drawn after the input.
    constexpr long work = 2;
    const long start = CpuTicks(game_);
    if (start < 0) return Outcome::Ended;
    const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const long now = CpuTicks(game_);
        if (now < 0) return Outcome::Ended;
        if (now >= start + work) return Outcome::Worked;
        if (std::chrono::steady_clock::now() > hang) return Outcome::Hung;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace endurance
