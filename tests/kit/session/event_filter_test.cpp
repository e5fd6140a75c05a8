#include "platform/kit/session/event_filter.h"

#include <gtest/gtest.h>

namespace {

struct Frame final : kit::FrameBase {
    Frame(std::int32_t number, bool verified) {
        Number = number;
        IsVerified = verified;
    }
    std::uint64_t CalculateChecksum() override { return 0; }
    void CopyFrom(const kit::FrameBase&) override {}
    std::vector<std::uint8_t> Serialize() override { return {}; }
    void Deserialize(std::span<const std::uint8_t>) override {}
};

TEST(EventFilter, RaisesEachEventOncePerFrameNumberAndSyncedOnesOnlyWhenVerified) {
    kit::EventFilter filter;
    const Frame predicted5(5, false), verified5(5, true), predicted6(6, false);
    struct Case {
        const Frame* frame;
        std::int32_t id;
        bool synced;
        std::uint32_t hash;
        bool raised;
    };
    const Case cases[] = {
        {&predicted5, 4, false, 100, true},  // first run of frame 5
        {&predicted5, 4, false, 100, false}, // the same hit twice in one tick
        {&predicted5, 4, false, 101, true},  // another payload
        {&predicted5, 3, false, 100, true},  // another kind with the same hash
        {&predicted6, 4, false, 100, true},  // another frame number
        {&verified5, 4, false, 100, false},  // the verified run repeats the prediction
        {&verified5, 4, false, 555, true},   // ...unless its payload says verified
        {&predicted5, 6, true, 61, false},   // synced events wait for the verified frame
        {&verified5, 6, true, 61, true},     {&verified5, 6, true, 61, true}, // and are not de-duplicated
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter.ShouldRaise(*c.frame, c.id, c.synced, c.hash), c.raised)
            << c.frame->Number << " " << c.id << " " << c.hash;
}

TEST(EventFilter, ForgetsFramesOnceVerified) {
    kit::EventFilter filter;
    const Frame predicted5(5, false), predicted6(6, false);
    EXPECT_TRUE(filter.ShouldRaise(predicted5, 1, false, 9));
    EXPECT_TRUE(filter.ShouldRaise(predicted6, 1, false, 9));
    filter.ForgetThrough(5);
    EXPECT_EQ(filter.RememberedFrames(), 1u);
    EXPECT_FALSE(filter.ShouldRaise(predicted6, 1, false, 9));
}

} // namespace
