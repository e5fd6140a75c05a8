#pragma once

#include "tests/backend/server_process.h"
#include "tests/kit/child_process.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace journey {

/// A process this test started, stopped (or killed) by its own id when the test ends.
using Process = kittest::ChildProcess;

/// An X server of its own on a display that it chose free.
class Display {
public:
    Display();
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::unique_ptr<Process> server_;
};

/// One game program in a 1280 x 720 window of its own display, with its own profile, on the test's server.
/// It is played only by the pointer: real X events that the game's widgets hit-test.
class Game {
public:
    /// `host` is where the game looks for the server: loopback, or an impaired link in front of it. `link`, when
    /// not empty, is the link the game is opened with.
    Game(const std::filesystem::path& folder, const std::string& name, const backendtest::ServerProcess& server,
         const std::string& host = "127.0.0.1", const std::string& link = "");
    /// Waits until the log holds `text` (at least `count` times); false after `limit`, stretched by the build's
    /// slowness (see wait_limit.h).
    bool WaitFor(const std::string& text, std::chrono::seconds limit, int count = 1) const;
    int Count(const std::string& text) const;
    /// A press and release at `x`, `y` of the window (pixels from the top left).
    void Click(int x, int y) const;
    /// A press at `x`, `y` held for `held` before its release: in a match, a walk toward that ground point.
    void Hold(int x, int y, std::chrono::milliseconds held) const;
    /// Types `text` (letters and digits) on the keyboard.
    void Type(const std::string& text) const;
    /// Presses the key named `key` (an X key name of letters, as "BackSpace") `times` times.
    void Press(const std::string& key, int times = 1) const;
    /// Clicks at `x`, `y` until the log holds `text` once more than before; false after `limit`, stretched like
    /// `WaitFor`'s. For a target that shows only once something has arrived (a room in a list).
    bool ClickUntil(int x, int y, const std::string& text, std::chrono::seconds limit) const;
    /// The verified checksums that the game logged, by tick.
    std::map<std::int32_t, std::string> Checksums() const;
    void Kill() { process_->Stop(SIGKILL); }
    /// Stops the game for `held`, every thread of it, as a machine that stalls would; then lets it run on.
    void Freeze(std::chrono::milliseconds held) const;
    std::chrono::steady_clock::time_point Started() const { return started_; }

private:
    bool WaitUntil(const std::string& text, std::chrono::steady_clock::time_point deadline, int count) const;

    std::filesystem::path log_;
    Display display_;
    std::unique_ptr<Process> process_;
    std::chrono::steady_clock::time_point started_;
};

/// Makes the account of profile `name` under `folder` on `server`, with `name` as its user name when it is long enough
/// (4), and marks every step of the new player's road done, so that the game opens on the lobby. Call it before the
/// profile's game starts.
/// `leaveClear` names onboarding steps to leave undone. The account may exist already, made by the profile's game.
void FinishOnboarding(const std::filesystem::path& folder, const std::string& name,
                      const backendtest::ServerProcess& server, const std::vector<std::string>& leaveClear = {});

/// Gives profile `name` under `folder` its device id (made from the name), so that its game makes the account that
/// `FinishOnboarding` later finds.
void PrepareProfile(const std::filesystem::path& folder, const std::string& name);

/// Copies the games' logs in `folder`, and the server's, to "<temp>/skirlane-journeys/<test>", where a failed journey
/// keeps them; returns that folder.
std::filesystem::path KeepLogs(const std::filesystem::path& folder, const std::string& test);

} // namespace journey
