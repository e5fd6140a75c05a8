#pragma once

#include "sim/state/not_shared_between_frames.h"

#include <vector>

namespace sim {

/// Spreads items over buckets as evenly as possible, in order or shuffled by the frame's generator. The lists
/// are per-tick scratch values shared by the process, so one arrangement is valid at a time and only in the tick
/// that made it.
class ArrangeInBuckets {
public:
    /// Draws B + N times from the current frame's generator.
    static ArrangeInBuckets Shuffled(int bucketCount, int itemCount);
    /// Bucket 0 to the first items, then bucket 1, and so on.
    static ArrangeInBuckets Sequentially(int bucketCount, int itemCount);
    /// The bucket of item `itemIdx`; throws std::logic_error outside the tick that arranged them.
    [[nodiscard]] int At(int itemIdx) const;
    [[nodiscard]] static const std::vector<int>& BucketIdxs();

private:
    static ArrangeInBuckets Make(int bucketCount, int itemCount, bool shuffle);
};

} // namespace sim
