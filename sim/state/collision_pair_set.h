#pragma once

#include "sim/state/collision.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

/// The pairs that met in one tick, as an open-addressed hash set that keeps its storage when cleared: the
/// collision handler fills it on every contact of every tick, so once it has grown to a busy tick's size it
/// allocates nothing more. Answers only membership; the order of the pairs is never read.
class CollisionPairSet {
public:
    CollisionPairSet() = default;
    /// A set with room for `pairs` pairs before it first grows.
    explicit CollisionPairSet(std::size_t pairs);

    /// Adds the pair; false when it was already in.
    bool Insert(const Collision& pair);
    [[nodiscard]] bool Contains(const Collision& pair) const;
    [[nodiscard]] std::size_t Size() const { return size_; }
    /// Forgets every pair, keeping the slots.
    void Clear();

private:
    [[nodiscard]] std::size_t Find(const Collision& pair) const;
    void Grow();

    std::vector<Collision> slots_;
    std::vector<std::uint8_t> used_;
    std::size_t size_ = 0;
};

} // namespace sim
