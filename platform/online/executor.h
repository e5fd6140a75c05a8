#pragma once

#include <functional>

namespace online {

/// Where a client library runs its completion callbacks: the caller's own queue (the engine's main-thread
/// task queue, or a test's), never the io thread. A completion is posted exactly once.
using Executor = std::function<void(std::function<void()>)>;

} // namespace online
