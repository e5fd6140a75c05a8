/*
 * Keeps a bot count inside movable bounds and rewrites its label on each update.
 */
#include "client/flow/custom_rooms/botcount.h"

#include "platform/kit/log.h"

#include <algorithm>

namespace client {

void Botcount::SetMax(std::int32_t value) {
    max_ = value;
    count_ = std::min(count_, max_);
}

void Botcount::SetMin(std::int32_t value) {
    min_ = value;
    count_ = std::max(count_, min_);
}

void Botcount::SetCount(std::int32_t value) {
    // The minimum is applied last and wins over a smaller maximum: with min 3 and max 2, a value
    // of 5 gives 3.
    count_ = std::max(min_, std::min(value, max_));
}

void Botcount::Reset() {
    count_ = min_;
    manual_ = false;
}

void Botcount::Increment() {
    if (count_ >= max_) return;
    ++count_;
    // Set only when the count really moved.
    manual_ = true;
}

void Botcount::Decrement() {
    if (count_ <= min_) return;
    --count_;
    manual_ = true;
}

void Botcount::Update() {
    if (engine::Text* text = label.Get()) text->text = kit::Format("{0}/{1} bots", count_, max_);
}

} // namespace client
