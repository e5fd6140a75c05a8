#include "platform/engine/tasks/awaitables.h"

namespace engine {

Task<> WaitUntil(std::function<bool()> condition) {
    while (!condition()) co_await NextFrame();
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

DelayedCall CallLater(double seconds, std::function<void()> function) {
    return Scheduler::Require().CallLater(seconds, std::move(function), {}, false);
}

} // namespace engine
