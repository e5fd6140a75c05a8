/*
 * Deals items to buckets by filling two process-wide lists, one of bucket numbers and one giving
 * the bucket of each item. The returned object carries no data, so lookups through any instance
 * read whatever the latest arrangement left in those lists.
 */
#include "sim/state/arrange_in_buckets.h"

#include "sim/state/errors.h"
#include "sim/state/frame.h"

#include <stdexcept>
#include <utility>

namespace sim {
namespace {

using List = NotSharedBetweenFrames::Instance<std::vector<int>>;

List& Lists(int which) {
    // Clearing a vector keeps its capacity, so refilling it to a similar size need not allocate.
    static const auto clear = [](std::vector<int>& list) { list.clear(); };
    static auto bucketIdxs = NotSharedBetweenFrames::Allocate<std::vector<int>>({}, clear);
    static auto mapItemIdxToBucket = NotSharedBetweenFrames::Allocate<std::vector<int>>({}, clear);
    return which == 0 ? *bucketIdxs : *mapItemIdxToBucket;
}

Rand& Generator() {
    if (Frame::Current == nullptr) throw NullReferenceError("No frame is being simulated");
    return Frame::Current->Global()->Rand;
}

} // namespace

ArrangeInBuckets ArrangeInBuckets::Make(int bucketCount, int itemCount, bool shuffle) {
    // Checked before the division below, which a count of zero would make undefined.
    if (bucketCount <= 0) throw std::domain_error("ArrangeInBuckets: at least one bucket is needed");
    const int perBucket = itemCount / bucketCount;
    const int remainder = itemCount % bucketCount;
    List& buckets = Lists(0);
    buckets.Initialize();
    auto& bucketIdxs = buckets.Read();
    for (int b = 0; b < bucketCount; ++b) bucketIdxs.push_back(b);
    // Shuffling the labels decides which buckets get the extra items, since the first `remainder`
    // labels take one more each. With 3 buckets, 8 items and labels 2, 0, 1, the map starts as 2 2
    // 2 0 0 0 1 1.
    if (shuffle)
        for (int i = 0; i < bucketCount; ++i)
            std::swap(bucketIdxs[static_cast<std::size_t>(i)],
                      bucketIdxs[static_cast<std::size_t>(Generator().BiasedBetween(i, bucketCount))]);
    List& items = Lists(1);
    items.Initialize();
    auto& map = items.Read();
    for (int b = 0; b < bucketCount; ++b)
        for (int n = 0; n < perBucket + (b < remainder ? 1 : 0); ++n)
            map.push_back(bucketIdxs[static_cast<std::size_t>(b)]);
    // Runs after the label shuffle; swapping these two loops would change the draws each receives
    // and so the arrangement.
    if (shuffle)
        for (int i = 0; i < itemCount; ++i)
            std::swap(map[static_cast<std::size_t>(i)],
                      map[static_cast<std::size_t>(Generator().BiasedBetween(i, itemCount))]);
    return {};
}

ArrangeInBuckets ArrangeInBuckets::Shuffled(int bucketCount, int itemCount) {
    return Make(bucketCount, itemCount, true);
}

ArrangeInBuckets ArrangeInBuckets::Sequentially(int bucketCount, int itemCount) {
    return Make(bucketCount, itemCount, false);
}

int ArrangeInBuckets::At(int itemIdx) const {
    const auto& map = Lists(1).Read();
    CheckArgumentRange(itemIdx, static_cast<int>(map.size()), "index");
    return map[static_cast<std::size_t>(itemIdx)];
}

const std::vector<int>& ArrangeInBuckets::BucketIdxs() {
    return Lists(0).Read();
}

} // namespace sim
