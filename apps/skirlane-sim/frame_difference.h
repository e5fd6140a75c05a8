#pragma once

#include "sim/state/frame.h"

#include <optional>
#include <string>

namespace skirlane_sim {

/// The first part of the game state in which two frames differ: a global by name ("globals.Rand"), or an
/// entity by kind and slot ("Character 3"). Empty when both frames hold the same state.
[[nodiscard]] std::optional<std::string> FirstDifference(const sim::Frame& a, const sim::Frame& b);

} // namespace skirlane_sim
