#pragma once

#include <cstdint>

namespace skirlane_sim {

/// How many times the program has allocated from the heap so far. Linking allocation_counter.cpp into a program
/// replaces its global `operator new` with one that counts, so that a benchmark or a test can tell whether a warm
/// loop allocates; only programs that measure that link it.
std::int64_t AllocationCount();

} // namespace skirlane_sim
