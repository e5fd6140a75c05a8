#pragma once

#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/tasks/task_source.h"
#include "platform/online/backoff.h"
#include "platform/online/result.h"

#include <string>
#include <utility>

namespace client {

/// A busy server refuses a request with 503 before working on it, so that it is safe to send again: it is, after
/// a wait that grows with each refusal and is never shorter than the one the server asked for, this many times at most
/// before the refusal is the call's result.
inline constexpr int BusyRetries = 5;

/// Awaits one call of the backend client library: `call` gets the completion, which the library runs on the main
/// thread through the executor it was given (`MainThreadTaskQueue::Executor`), and which finishes the task with the
/// call's result. A refusal of a busy server is sent again (see
/// `BusyRetries`); every other outcome is the result.
template <class T, class Call>
engine::Task<online::Result<T>> AwaitCall(Call call) {
    online::Backoff backoff({1.0, 5.0});
    for (int refused = 0;; ++refused) {
        engine::TaskSource<online::Result<T>> source;
        call([source](online::Result<T> result) mutable { source.SetResult(std::move(result)); });
        online::Result<T> result = co_await source.GetTask();
        if (result.status != 503 || refused >= BusyRetries) co_return result;
        co_await engine::DelayRealtime(backoff.Failed(result.retryAfterSeconds));
    }
}

} // namespace client
