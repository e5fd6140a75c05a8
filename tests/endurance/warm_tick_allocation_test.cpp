// A warm tick of the simulation allocates nothing: whole bot matches of every mode, ticked by hand, with every
// allocation of this program counted from ten seconds after the mode starts to the end of the match, round
// restarts and the game end included.

#include "apps/skirlane-sim/allocation_counter.h"
#include "apps/skirlane-sim/match_setup.h"
#include "apps/skirlane-sim/ticked_match.h"
#include "platform/kit/log.h"
#include "sim/content/baked_content.h"
#include "sim/state/events.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

const sim::BakedContent& Content() {
    static const std::unique_ptr<sim::BakedContent> content = [] {
        auto loaded = std::make_unique<sim::BakedContent>(sim::LoadBakedContent(SKIRLANE_BAKED_CONTENT));
        skirlane_sim::AddViewStandIns(*loaded, SKIRLANE_BAKED_CONTENT);
        return loaded;
    }();
    return *content;
}

struct Case {
    std::string mode;
    /// Whether the mode plays rounds, whose restarts must come into the counted ticks.
    bool rounds;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.mode;
}

/// A crowded and a small match of each mode, each on its own seed.
struct Crowd {
    std::int32_t seed;
    int heroes;
};
constexpr Crowd Crowds[] = {{7, skirlane_sim::MostHeroes}, {8, 6}};

class WarmTicks : public ::testing::TestWithParam<Case> {};

TEST_P(WarmTicks, AllocateNothingToTheEndOfTheMatch) {
    const Case& c = GetParam();
    Content().Registry().Activate();
    std::int64_t warnings = 0;
    kit::ScopedLogSink counting([&](kit::LogLevel level, std::string_view) {
        if (level != kit::LogLevel::Info) ++warnings;
    });
    for (const Crowd& crowd : Crowds) {
        SCOPED_TRACE(std::to_string(crowd.heroes) + " heroes, seed " + std::to_string(crowd.seed));
        skirlane_sim::TickedMatch match(Content(), c.mode, crowd.seed, crowd.heroes);
        while (!match.Warm() && !match.Over()) match.Tick();
        ASSERT_TRUE(match.Warm()) << "the match ended before it was warm";

        std::int64_t counted = 0;
        std::int64_t roundStarts = 0;
        std::int64_t ticks = 0;
        while (!match.Over()) {
            const std::int64_t before = skirlane_sim::AllocationCount();
            match.Tick();
            counted += skirlane_sim::AllocationCount() - before;
            ++ticks;
            for (kit::EventBase* e = match.Frame().EventHead(); e != nullptr; e = e->Tail)
                if (e->Id() == sim::EventRoundStarted::EventId) ++roundStarts;
        }
        EXPECT_TRUE(match.Result().ended) << "the match ran out of time";
        EXPECT_EQ(warnings, 0) << "a log line formats its text";
        EXPECT_EQ(counted, 0) << "allocations in " << ticks << " warm ticks";
        if (c.rounds) EXPECT_GT(roundStarts, 0) << "no round restarted while counting";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, WarmTicks,
                         ::testing::Values(Case{"Deathmatch", false}, Case{"TeamDeathmatch", false},
                                           Case{"LastManStanding", false}, Case{"LastTeamStanding", true},
                                           Case{"BombDefusal", true}, Case{"Singleplayer", false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.mode; });

} // namespace
