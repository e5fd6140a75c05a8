/*
 * Checks the indexed placeholder formatter and the log built on the same rules. A ScopedLogSink
 * receives the lines logged on its thread while it is in scope, which lets the tests capture
 * output in a vector.
 */
#include "platform/kit/fp.h"
#include "platform/kit/log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kit;

TEST(Format, ReplacesIndexedPlaceholders) {
    EXPECT_EQ(Format("{0} behavior must be attached to {1}", "Hook", 3), "Hook behavior must be attached to 3");
    EXPECT_EQ(Format("Unhandled {0}: {1}", "State", FP::Parse("1.5")), "Unhandled State: 1.5");
    EXPECT_EQ(Format("{1}{0}{1}", 'a' == 'a', 7), "7True7");
    // Doubled braces become single ones, while an index without an argument and a name that isn't
    // a number stay as written.
    EXPECT_EQ(Format("{{0}} {2} {x}", 1), "{0} {2} {x}");
}

TEST(Log, AScopedSinkTakesThisThreadsLines) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    {
        ScopedLogSink sink([&](LogLevel level, std::string_view text) { lines.emplace_back(level, text); });
        Log::Warn("full table");
        Log::Error("broken");
    }
    // Stops the test here on a wrong count, before the lines are indexed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, LogLevel::Warning);
    EXPECT_EQ(lines[1].second, "broken");
}

TEST(Log, FormattedLinesReadAsFormatWritesThem) {
    std::vector<std::string> lines;
    ScopedLogSink sink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    const FP x = FP::Parse("-12.25");
    Log::Warn("Ran out of guesses for {0}=({1}, {2})", "startPoint", x, FP::FromRaw(1));
    Log::Error("{1}{0}{1} {{0}} {3}", true, -7);
    Log::Warn("{0} and {1}", std::string("text"), std::string_view("view"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], Format("Ran out of guesses for {0}=({1}, {2})", "startPoint", x, FP::FromRaw(1)));
    // One raw step is 1 / 65536 = 0.0000152587890625, printed in full without an exponent.
    EXPECT_EQ(lines[0], "Ran out of guesses for startPoint=(-12.25, 0.0000152587890625)");
    EXPECT_EQ(lines[1], "-7True-7 {0} {3}");
    EXPECT_EQ(lines[2], "text and view");
}

TEST(Log, ASinkThatLogsInTurnGetsBothLinesWhole) {
    std::vector<std::string> lines;
    bool inner = false;
    ScopedLogSink sink([&](LogLevel, std::string_view text) {
        if (!inner) {
            // Set before logging, since the nested line enters this same sink and would otherwise
            // recurse without end.
            inner = true;
            Log::Warn("inner {0}", 2);
        }
        // The outer text is copied after the nested call, so the view must still hold its own line
        // and not the inner one. This order also puts the inner line first.
        lines.emplace_back(text);
    });
    Log::Warn("outer {0}", 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "inner 2");
    EXPECT_EQ(lines[1], "outer 1");
}
