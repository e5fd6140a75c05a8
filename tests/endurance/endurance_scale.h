#pragma once

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

namespace endurance {

/// How many times longer than their short form the endurance runs go: SKIRLANE_ENDURANCE_SCALE, at least 1.
inline int Scale() {
    const char* text = std::getenv("SKIRLANE_ENDURANCE_SCALE");
    if (text == nullptr) return 1;
    try {
        return std::max(1, std::stoi(text));
    } catch (const std::exception&) {
        return 1;
    }
}

} // namespace endurance
