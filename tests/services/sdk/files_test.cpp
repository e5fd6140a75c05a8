/*
 * Checks that a JsonLinesFile stays readable line by line through rotation, oversized records,
 * invalid UTF-8, torn writes and several threads. The tests append through the class, or plant a
 * damaged file first, and then read the result back from disk.
 */
#include "platform/sdk/json_lines_file.h"
#include "sdk_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

using namespace sdk;
using sdk::test::ReadRecords;
using sdk::test::ReadText;
using sdk::test::TempFolder;
using sdk::test::WriteText;

namespace {

boost::json::object Record(int index, std::size_t padding = 0) {
    return {{"index", index}, {"padding", std::string(padding, 'x')}};
}

} // namespace

TEST(JsonLinesFile, RotatesToOneOlderFileWhenABoundIsPassed) {
    const TempFolder folder;
    const auto path = folder.Path() / "log" / "events.jsonl";
    JsonLinesFile file(path, 200);
    // A line takes about 65 bytes, so three fit into 200 and the fourth forces a rotation. Records
    // 6 to 8 end up in the older file and 9 in the current one.
    for (int i = 0; i < 10; ++i) file.Append(Record(i, 40));
    EXPECT_LE(std::filesystem::file_size(path), 200u);
    EXPECT_LE(std::filesystem::file_size(file.RotatedPath()), 200u);
    const auto older = ReadRecords(file.RotatedPath());
    const auto newer = ReadRecords(path);
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    // The two files hold the latest records in order, with nothing torn or skipped between them.
    EXPECT_EQ(older.back().at("index").as_int64() + 1, newer.front().at("index").as_int64());
    EXPECT_EQ(newer.back().at("index").as_int64(), 9);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".2"));
}

TEST(JsonLinesFile, RefusesARecordLargerThanTheBound) {
    const TempFolder folder;
    JsonLinesFile file(folder.Path() / "e.jsonl", 50);
    file.Append(Record(1, 10));
    // The refusal must come before anything is written or rotated, so the first record is still
    // there alone.
    EXPECT_THROW(file.Append(Record(2, 500)), std::length_error);
    const auto records = ReadRecords(file.Path());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("index").as_int64(), 1);
}

TEST(JsonLinesFile, RepairsTextsThatAreNotUtf8SoThatTheLineStaysReadable) {
    const TempFolder folder;
    JsonLinesFile file(folder.Path() / "e.jsonl");
    // Every invalid byte is replaced on its own: 0xFF gives one U+FFFD, the cut sequence E2 82
    // gives two, and so does the key C0 AF. The valid C3 A9 is kept.
    file.Append(boost::json::object{{"text", "ok \xff \xc3\xa9 \xe2\x82"}, {"\xc0\xaf", 1}});
    const auto records = ReadRecords(file.Path());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("text"), "ok \xef\xbf\xbd \xc3\xa9 \xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_TRUE(records[0].contains("\xef\xbf\xbd\xef\xbf\xbd"));
}

TEST(JsonLinesFile, CutsATornTailWhenOpenedAgain) {
    const TempFolder folder;
    const auto path = folder.Path() / "e.jsonl";
    // The zero bytes need an explicit length, because the literal would otherwise end at the first
    // one.
    for (const std::string& torn : {std::string("{\"index\":"), std::string(5000, 'y'), std::string("\0\0\0", 3)}) {
        WriteText(path, "{\"index\":1}\n{\"index\":2}\n" + torn);
        JsonLinesFile file(path);
        // Without the cut, this record would join the torn text on one line and be lost with it.
        file.Append(Record(3));
        const auto records = ReadRecords(path);
        ASSERT_EQ(records.size(), 3u) << torn.size();
        EXPECT_EQ(records[2].at("index").as_int64(), 3);
    }
    // With no line feed there is no complete line to keep, so opening empties the file.
    WriteText(path, "no line feed at all");
    JsonLinesFile file(path);
    EXPECT_EQ(ReadText(path), "");
}

TEST(JsonLinesFile, LinesFromManyThreadsStayWhole) {
    const TempFolder folder;
    JsonLinesFile file(folder.Path() / "e.jsonl", 64 * 1024);
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&file, t] {
            for (int i = 0; i < 250; ++i) file.Append(Record(t * 1000 + i, 100));
        });
    for (auto& thread : threads) thread.join();
    file.Sync();
    // 1000 records of over 100 bytes pass the 64 KiB bound, so rotation happens while threads
    // write and may drop old lines. The count therefore has only an upper limit.
    const auto count = ReadRecords(file.Path()).size() + ReadRecords(file.RotatedPath()).size();
    EXPECT_GT(count, 0u);
    EXPECT_LE(count, 1000u);
}
