#pragma once

#include <optional>
#include <random>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace endurance {

/// The user and system processor time that `pid` has used, all its threads together, in clock ticks; -1 once the
/// process is gone or has ended.
long CpuTicks(pid_t pid);

/// How a child of this process that is ending ended: its exit code, or 128 and the signal that ended it; none when
/// it is still running half a minute later. The child is left to be waited for by its owner.
std::optional<int> EndStatus(pid_t pid);

/// The child of this process whose program is `name`; 0 when there is none.
pid_t ChildNamed(const std::string& name);

/// A seeded random walk of real X input (through xdotool) over a 1280 x 720 window of a game on `display`: clicks
/// anywhere or on the given landmarks (the buttons that lead deeper), held presses, drags, wheel turns and keys.
/// Each step waits until the game has done some work of its own after the input, so the walk keeps to the game's
/// pace on a slow or busy machine instead of to a clock.
class RandomWalk {
public:
    RandomWalk(std::string display, pid_t game, unsigned seed, std::vector<std::pair<int, int>> landmarks,
               std::vector<std::string> keys);

    enum class Outcome { Worked, Ended, Hung };

    /// Sends one random input and waits for the game to work on it: until it has, or has ended, or has done no
    /// work for half a minute (a hang).
    Outcome Step();
    /// Walks on in another run of the game.
    void Follow(pid_t game) { game_ = game; }
    /// What the last steps sent, for a failure message.
    [[nodiscard]] std::string Last() const;

private:
    void Send(const std::string& arguments);
    Outcome AwaitWork();
    std::pair<int, int> Place();

    std::string display_;
    pid_t game_;
    std::mt19937 random_;
    std::vector<std::pair<int, int>> landmarks_;
    std::vector<std::string> keys_;
    std::vector<std::string> last_;
};

} // namespace endurance
