#include "platform/kit/fp.h"
#include "platform/kit/log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kit;

TEST(Format, ReplacesIndexedPlaceholders) {
    EXPECT_EQ(Format("{0} behavior must be attached to {1}", "Hook", 3), "Hook behavior must be attached to 3");
    EXPECT_EQ(Format("Unhandled {0}: {1}", "State", FP::Parse("1.5")), "Unhandled State: 1.5");
    EXPECT_EQ(Format("{1}{0}{1}", 'a' == 'a', 7), "7True7");
    EXPECT_EQ(Format("{{0}} {2} {x}", 1), "{0} {2} {x}");
}

TEST(Log, AScopedSinkTakesThisThreadsLines) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    {
        ScopedLogSink sink([&](LogLevel level, std::string_view text) { lines.emplace_back(level, text); });
        Log::Warn("full table");
        Log::Error("broken");
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, LogLevel::Warning);
    EXPECT_EQ(lines[1].second, "broken");
}
