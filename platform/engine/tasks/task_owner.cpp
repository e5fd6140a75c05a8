/*
 * Tracks per thread which owner new coroutines join, and destroys an owner's unfinished coroutines
 * when it ends.
 */
#include "platform/engine/tasks/task_owner.h"

namespace engine {
namespace {

thread_local TaskOwner* scopedOwner = nullptr;
// Tells an open scope from none, since scopedOwner can be null in both.
thread_local bool scopeSet = false;
thread_local TaskOwner* fallbackOwner = nullptr;

} // namespace

void TaskOwner::EndAll() {
    // Closing first keeps destructors run below from resuming a sibling coroutine.
    Close();
    // Each frame's promise removes itself from the list as it is destroyed.
    while (!frames_.empty()) frames_.front().destroy();
}

TaskOwner* TaskOwner::Current() {
    return scopeSet ? scopedOwner : fallbackOwner;
}

void TaskOwner::SetFallback(TaskOwner* owner) {
    fallbackOwner = owner;
}

TaskOwnerScope::TaskOwnerScope(TaskOwner* owner) : previous_(scopedOwner), previousSet_(scopeSet) {
    scopedOwner = owner ? owner : fallbackOwner;
    scopeSet = true;
}

TaskOwnerScope::~TaskOwnerScope() {
    scopedOwner = previous_;
    scopeSet = previousSet_;
}

} // namespace engine
