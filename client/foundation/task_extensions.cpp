/*
 * Reports the errors of failed tasks and repeats a task at a minimum interval.
 */
#include "client/foundation/task_extensions.h"

namespace client {
namespace {

engine::Task<> Wait(double seconds) {
    co_await engine::Delay(seconds);
}

} // namespace

void detail::ReportTaskError(std::exception_ptr error, bool quietly) {
    if (!quietly) {
        engine::Logger::Exception("Unhandled error in a task", std::move(error));
        return;
    }
    try {
        // Rethrowing is how the message is reached, since an exception pointer does not expose the
        // exception it holds.
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& exception) {
        engine::Logger::Info(exception.what());
    } catch (...) {
        engine::Logger::Info("Unhandled error in a task");
    }
}

engine::Task<> TaskExtensions::RunEvery(std::function<engine::Task<>()> run, std::chrono::milliseconds every,
                                        std::function<bool()> until) {
    while (!until()) {
        // The run and the pause overlap, so the longer one sets the pace: with a 5 second
        // interval, a 2 second run repeats after 5 seconds and an 8 second run after 8.
        engine::Task<> running = run();
        engine::Task<> pause = Wait(static_cast<double>(every.count()) / 1000.0);
        co_await running;
        co_await pause;
    }
}

} // namespace client
