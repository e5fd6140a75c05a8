#pragma once

#include "platform/kit/session/frame_base.h"

#include <cstdint>
#include <vector>

namespace kit {

/// The rule by which the events raised in simulated ticks reach the view.
///
/// A tick is simulated more than once when predictions are corrected, so the same event is raised again and
/// again. A synced event reaches the view only from a verified frame. Any other event reaches it once per frame
/// number, event id and hash, whichever run of that frame number raised it first. Each session owns one filter.
class EventFilter {
public:
    /// Whether the event raised in `frame` goes to the view now; when it does, it is remembered.
    [[nodiscard]] bool ShouldRaise(const FrameBase& frame, std::int32_t id, bool synced, std::uint32_t hash);
    /// Drops what was remembered for frame numbers up to `number`; the session calls it once the events of the
    /// verified frame `number` have been walked.
    void ForgetThrough(std::int32_t number);
    /// Frame numbers with remembered events, for checking that nothing piles up.
    [[nodiscard]] std::size_t RememberedFrames() const;

private:
    struct Raised {
        std::int32_t number;
        std::uint64_t key; ///< Event id in the high word, hash in the low one.
    };
    /// The events of the frames not yet verified: a handful, so a flat list whose room is kept across ticks
    /// serves best, and a warm tick allocates nothing.
    std::vector<Raised> raised_ = [] {
        std::vector<Raised> room;
        room.reserve(256);
        return room;
    }();
};

} // namespace kit
