/*
 * Keeps pairs in a flat table with linear probing, beside a byte per slot that marks it taken.
 * Insertion and lookup share one probe walk, which cannot run on an empty table, so both callers
 * rule that out first.
 */
#include "sim/state/collision_pair_set.h"

#include <algorithm>

namespace sim {

CollisionPairSet::CollisionPairSet(std::size_t pairs) {
    // Doubling from 64 keeps the capacity a power of two, which the probe's mask relies on: 40
    // pairs need 80 slots and get 128.
    std::size_t capacity = 64;
    while (capacity < pairs * 2) capacity *= 2;
    slots_.assign(capacity, Collision{});
    used_.assign(capacity, 0);
}

std::size_t CollisionPairSet::Find(const Collision& pair) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::uint32_t>(pair.GetHashCode()) & mask;
    while (used_[i] != 0 && !(slots_[i] == pair)) i = (i + 1) & mask;
    return i;
}

bool CollisionPairSet::Contains(const Collision& pair) const {
    return !slots_.empty() && used_[Find(pair)] != 0;
}

bool CollisionPairSet::Insert(const Collision& pair) {
    // At most half full, so that probes stay short and always end at a free slot.
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t i = Find(pair);
    if (used_[i] != 0) return false;
    slots_[i] = pair;
    used_[i] = 1;
    ++size_;
    return true;
}

void CollisionPairSet::Clear() {
    if (size_ == 0) return;
    std::fill(used_.begin(), used_.end(), std::uint8_t{0});
    size_ = 0;
}

void CollisionPairSet::Grow() {
    std::vector<Collision> old = std::move(slots_);
    std::vector<std::uint8_t> oldUsed = std::move(used_);
    const std::size_t capacity = std::max<std::size_t>(64, old.size() * 2);
    slots_.assign(capacity, Collision{});
    used_.assign(capacity, 0);
    size_ = 0;
    // Home slots depend on the mask, so every pair is inserted afresh; the doubled table cannot
    // grow again meanwhile.
    for (std::size_t i = 0; i < old.size(); ++i)
        if (oldUsed[i] != 0) Insert(old[i]);
}

} // namespace sim
