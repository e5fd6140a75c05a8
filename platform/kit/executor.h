#pragma once

#include <functional>

namespace kit {

/// Where a library runs its completion callbacks: the caller's main-thread queue (the client's
/// `MainThreadTaskQueue`, or a test's), never the thread the answer arrived on and never inside the call that
/// caused it. May be called from any thread; each completion is posted exactly once.
using Executor = std::function<void(std::function<void()>)>;

} // namespace kit
