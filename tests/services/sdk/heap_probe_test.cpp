/*
 * Checks the process memory probe against the live process, then its statm parser against fixed
 * texts with a page size of 4096 bytes.
 */
#include "platform/sdk/heap_probe.h"

#include <gtest/gtest.h>

using namespace sdk;

TEST(HeapProbe, ReportsNoCollectorAndTheResidentSize) {
    const ProcessHeapProbe probe;
    EXPECT_FALSE(probe.HasGarbageCollector());
    EXPECT_EQ(probe.Collections(), 0u);
    EXPECT_GT(probe.ResidentBytes().value_or(0), 0u);
}

TEST(HeapProbe, ReadsTheSecondFieldOfStatm) {
    // The second field counts pages, so 250 gives 250 * 4096 = 1024000 bytes. The last row's count
    // is the largest 64-bit value; its product would overflow, so no value is expected.
    const std::pair<std::string_view, std::optional<std::uint64_t>> cases[] = {
        {"1000 250 100 10 0 500 0\n", 250u * 4096},
        {"1000 0 0 0 0 0 0", 0u},
        {"1000", std::nullopt},
        {"", std::nullopt},
        {"1000 -5 0", std::nullopt},
        {"1000 25x 0", std::nullopt},
        {"1 18446744073709551615 0", std::nullopt},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(ParseStatmResidentBytes(text, 4096), bytes) << text;
}
