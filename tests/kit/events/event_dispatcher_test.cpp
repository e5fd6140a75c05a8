/*
 * Tests walking a frame's chain of events and raising them through a filter. Synced events wait
 * for a verified frame; the others are raised once for each mix of frame number, id and hash,
 * until the filter forgets that frame. The test events append their names to a log they share, so
 * its order shows what was raised and when. A handler that throws is logged and the walk goes on.
 */
#include "platform/kit/events/event_dispatcher.h"
#include "platform/kit/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

/// An event whose id, flag and hash a test chooses, and which records when it is raised.
class TestEvent final : public EventBase {
public:
    TestEvent(std::vector<std::string>& log, std::string name, int id, bool synced, int hash, bool throws = false)
        : log_(log), name_(std::move(name)), id_(id), synced_(synced), hash_(hash), throws_(throws) {}
    std::int32_t Id() const override { return id_; }
    bool Synced() const override { return synced_; }
    std::int32_t GetHashCode() const override { return hash_; }
    void Raise(Game*) override {
        // The name goes in before the throw, so a failing event still shows in the log.
        log_.push_back(name_);
        if (throws_) throw std::runtime_error("handler");
    }
    void Release() override {}

private:
    std::vector<std::string>& log_;
    std::string name_;
    int id_;
    bool synced_;
    int hash_;
    bool throws_;
};

/// A frame of no game, for its number and status.
class BareFrame final : public FrameBase {
public:
    BareFrame(int number, bool verified) {
        Number = number;
        IsVerified = verified;
    }
    std::uint64_t CalculateChecksum() override { return 0; }
    void CopyFrom(const FrameBase&) override {}
    std::vector<std::uint8_t> Serialize() override { return {}; }
    void Deserialize(std::span<const std::uint8_t>) override {}
};

// Links each event to the one before it and returns the last, so a walk meets the newest first; no
// events give null. The links are raw pointers, so the vector must outlive the walk.
EventBase* Chain(std::vector<std::unique_ptr<TestEvent>>& events) {
    EventBase* head = nullptr;
    for (auto& event : events) {
        event->Tail = head;
        head = event.get();
    }
    return head;
}

TEST(EventDispatcher, RaisesSyncedEventsFromVerifiedFramesAndOthersOncePerFrameIdAndHash) {
    std::vector<std::string> log;
    EventFilter filter;
    const auto run = [&](int frame, bool verified, int hash) {
        std::vector<std::unique_ptr<TestEvent>> events;
        events.push_back(std::make_unique<TestEvent>(log, "synced", 0, true, 1));
        events.push_back(std::make_unique<TestEvent>(log, "hit" + std::to_string(hash), 1, false, hash));
        EventDispatcher::Walk(Chain(events), BareFrame(frame, verified), filter, nullptr);
        if (verified) filter.ForgetThrough(frame);
    };
    // The second run repeats frame 7 with hash 10 and raises nothing; frame 8 and hash 11 each
    // count as new. The verified run adds only the synced event, then forgets frame 7, so the last
    // run raises hit10 again.
    run(7, false, 10);
    run(7, false, 10);
    run(8, false, 10);
    run(7, false, 11);
    run(7, true, 10);
    run(7, false, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"hit10", "hit10", "hit11", "synced", "hit10"}))
        << "a frame number's hashes are forgotten after its verified run";
    // Frame 8 lies past the forgotten 7, and the last run remembered 7 anew.
    EXPECT_EQ(filter.RememberedFrames(), 2u);
}

TEST(EventDispatcher, LogsAFailingHandlerAndGoesOn) {
    std::vector<std::string> log;
    std::vector<std::string> errors;
    ScopedLogSink sink([&errors](LogLevel, std::string_view line) { errors.emplace_back(line); });
    std::vector<std::unique_ptr<TestEvent>> events;
    events.push_back(std::make_unique<TestEvent>(log, "older", 0, true, 0));
    // The failing event is added last and so walked first; the older one is reached only if the
    // walk survives the throw.
    events.push_back(std::make_unique<TestEvent>(log, "newer", 1, true, 0, true));
    EventFilter filter;
    EventDispatcher::Walk(Chain(events), BareFrame(1, true), filter, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
} // namespace kit
