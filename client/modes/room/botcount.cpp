/*
 * Keeps a bot count inside movable bounds and writes the label from it in each update, so the
 * setters and button handlers change numbers alone.
 */
#include "client/modes/room/botcount.h"

#include <algorithm>
#include <string>

namespace client {

void Botcount::Start() {
    if (!display) display = GetObject().GetComponentInChildren<engine::Text>(true);
    count = min;
}

void Botcount::Update() {
    if (auto* text = display.Get()) text->text = Label();
}

std::string Botcount::Label() const {
    return std::to_string(count) + "/" + std::to_string(max) + " bots";
}

void Botcount::SetMax(std::int32_t value) {
    max = value;
    count = std::min(max, count);
}

void Botcount::SetMin(std::int32_t value) {
    min = value;
    count = std::max(min, count);
}

void Botcount::SetCount(std::int32_t value) {
    // The order settles crossed bounds: with min 4, max 2 and value 3, the inner step gives 4 and
    // the outer one 2.
    count = std::min(std::max(min, value), max);
}

void Botcount::Increment() {
    hasBeenManuallyChanged = true;
    count = std::min(max, count + 1);
}

void Botcount::Decrement() {
    hasBeenManuallyChanged = true;
    count = std::max(min, count - 1);
}

void Botcount::Reset() {
    hasBeenManuallyChanged = false;
    count = min;
}

} // namespace client
