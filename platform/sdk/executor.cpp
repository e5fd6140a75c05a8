#include "platform/sdk/executor.h"

namespace sdk {

void FrameExecutor::Post(std::function<void()> task) {
    std::scoped_lock lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t FrameExecutor::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::scoped_lock lock(mutex_);
        batch.swap(tasks_);
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        try {
            batch[i]();
        } catch (...) {
            // The tasks behind a failing one still run, in the next frame and before anything posted since.
            std::scoped_lock lock(mutex_);
            tasks_.insert(tasks_.begin(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                          std::make_move_iterator(batch.end()));
            throw;
        }
    }
    return batch.size();
}

} // namespace sdk
