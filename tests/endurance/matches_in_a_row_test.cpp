#include "client/match/local_player_queries.h"
#include "client/match/sim_runner.h"
#include "client/modes/arena/practice_arena.h"
#include "tests/endurance/endurance_scale.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <random>
#include <stdexcept>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKIRLANE_ENDURANCE_ASAN 1
// Freed memory waits in the sanitizer's quarantine before it is reused; a small one keeps the resident size a
// measure of what the matches hold.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=8";
}
#endif
#endif

namespace {

/// What the process holds on its heap, in bytes. The allocator's own count where it keeps one: the resident size
/// also grows with the arenas that worker threads open when a loaded machine makes them contend, which says
/// nothing of what the matches keep. Under the address sanitizer that count is not kept, so the resident size.
long HeldBytes() {
#ifdef SKIRLANE_ENDURANCE_ASAN
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
#endif
}

/// How far the held memory may grow from the fifth match to the twentieth.
#ifdef SKIRLANE_ENDURANCE_ASAN
constexpr long AllowedGrowth = 32L << 20;
#else
constexpr long AllowedGrowth = 8L << 20;
#endif

client::PracticeArena LoadBaked() {
    auto arena = client::PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT);
    if (!arena) throw std::runtime_error("no baked content at " SKIRLANE_BAKED_CONTENT);
    return std::move(*arena);
}

/// Plays one short match of `mode`: the hero walks toward a random point and taps random abilities, while the
/// bots play on, until `frames` have run.
void PlayOne(const client::PracticeArena& arena, const std::string& mode, int seed, int frames) {
    client::LocalMatchOptions options;
    options.mode = mode;
    options.bots = 5;
    options.seed = seed;
    match_test::LocalMatch match(arena, options);
    ASSERT_TRUE(match.UntilHeroStands()) << mode << " " << seed;
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    constexpr std::array abilities{engine::Key::Q, engine::Key::W, engine::Key::E, engine::Key::R};
    for (int frame = 0; frame < frames; ++frame) {
        if (frame % 15 == 0) {
            const engine::Key key = abilities[random() % abilities.size()];
            match.Key(key, true);
            match.Frame();
            match.Key(key, false);
        }
        if (frame % 40 == 0) {
            const glm::vec2 target{static_cast<float>(random() % 1280), static_cast<float>(random() % 720)};
            match.world->GetInput().Push(engine::MouseMoveEvent{target});
            match.world->GetInput().Push(engine::MouseButtonEvent{engine::MouseButton::Left, frame % 80 == 0, target});
        }
        match.Frame();
    }
    EXPECT_NE(client::SimRunner::Default(), nullptr) << "the match still runs at its last frame";
}

// Twenty matches in one process, over the five online modes on the baked arenas, started and torn down as the
// game does. What one match leaves behind would pile up, so the memory after the twentieth may not stand far
// above the memory after the fifth: the first matches fill the caches and pools that later ones reuse.
TEST(MatchesInARow, TwentyMatchesKeepMemoryFlat) {
    const client::PracticeArena arena = LoadBaked();
    constexpr std::array modes{"deathmatch", "team-deathmatch", "last-man-standing", "last-team-standing",
                               "bomb-defusal"};
    const int frames = 240 * endurance::Scale();
    long afterFifth = 0;
    for (int match = 1; match <= 20; ++match) {
        PlayOne(arena, modes[static_cast<std::size_t>(match) % modes.size()], match, frames);
        if (HasFatalFailure()) return;
        if (match == 5) afterFifth = HeldBytes();
    }
    const long afterTwentieth = HeldBytes();
    std::printf("Memory held after match 5: %.1f MiB, after match 20: %.1f MiB\n",
                static_cast<double>(afterFifth) / (1 << 20), static_cast<double>(afterTwentieth) / (1 << 20));
    EXPECT_LT(afterTwentieth - afterFifth, AllowedGrowth) << "fifteen more matches kept memory";
}

} // namespace
