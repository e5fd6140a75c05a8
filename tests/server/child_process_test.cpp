#include "tests/kit/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

namespace {

/// A process that a look has seen ended keeps the status it ended with, and is never signalled again: by then its
/// id may be another process's.
TEST(ChildProcess, AProcessSeenEndedKeepsItsStatusAndIsNotSignalledAgain) {
    const auto log = std::filesystem::path(::testing::TempDir()) / "child_process_test.log";
    kittest::ChildProcess child({"/bin/sh", "-c", "exit 3"}, "", log);
    for (int look = 0; look < 500 && child.Running(); ++look)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(child.Running());
    EXPECT_EQ(child.Id(), 0);
    const int status = child.Stop(SIGKILL);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "wait status " << status;
    std::filesystem::remove(log);
}

} // namespace
