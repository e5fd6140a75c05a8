#pragma once

#include "sim/state/errors.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sim {

/// A queue with index access over a ring that doubles its capacity when full and never shrinks. Item 0 is the
/// oldest. Only process-local bookkeeping uses it; nothing of it is frame state.
template <class T>
class RingBuffer {
public:
    /// A ring with room for `capacity` items (at least 1).
    explicit RingBuffer(std::int32_t capacity = 16) : elems_(static_cast<std::size_t>(capacity < 1 ? 1 : capacity)) {}

    [[nodiscard]] std::int32_t Count() const { return length_; }
    [[nodiscard]] std::int32_t Capacity() const { return static_cast<std::int32_t>(elems_.size()); }

    /// Appends at the end, growing the ring when it is full.
    void Enqueue(T item) {
        EnsureSpace();
        ++length_;
        (*this)[length_ - 1] = std::move(item);
    }
    /// Removes and answers item 0; throws std::out_of_range when empty.
    T Dequeue() {
        if (length_ == 0) throw std::out_of_range("Index was outside the bounds of the array.");
        T item = std::exchange(elems_[static_cast<std::size_t>(startIdx_)], T{});
        startIdx_ = (startIdx_ + 1) % Capacity();
        --length_;
        return item;
    }
    /// Item i; throws ArgumentOutOfRangeError "index" outside 0..Count-1.
    T& operator[](std::int32_t i) {
        CheckArgumentRange(i, length_, "index");
        return elems_[static_cast<std::size_t>((startIdx_ + i) % Capacity())];
    }
    const T& operator[](std::int32_t i) const {
        CheckArgumentRange(i, length_, "index");
        return elems_[static_cast<std::size_t>((startIdx_ + i) % Capacity())];
    }

private:
    void EnsureSpace() {
        if (length_ < Capacity()) return;
        spare_.clear();
        for (std::int32_t i = 0; i < length_; ++i) spare_.push_back(std::move((*this)[i]));
        spare_.resize(elems_.size() * 2);
        std::swap(elems_, spare_);
        spare_.clear();
        startIdx_ = 0;
    }

    std::vector<T> elems_;
    std::int32_t startIdx_ = 0;
    std::int32_t length_ = 0;
    std::vector<T> spare_;
};

} // namespace sim
