#pragma once

#include "platform/engine/tasks/task_source.h"
#include "platform/online/result.h"

#include <functional>
#include <string>
#include <utility>

namespace client {

/// Awaits one call of the backend client library: `call` gets the completion, which may run on any thread;
/// the task finishes on the main thread with the call's result.
template <class T, class Call>
engine::Task<online::Result<T>> AwaitCall(Call call) {
    engine::TaskSource<online::Result<T>> source;
    call([source](online::Result<T> result) mutable { source.SetResult(std::move(result)); });
    return source.GetTask();
}

/// The library's executor for this client: completions run where they arrive, and tasks hand them on.
inline void RunInline(const std::function<void()>& work) {
    work();
}

} // namespace client
