#pragma once

#include <coroutine>
#include <list>
#include <memory>

namespace engine {

/// The coroutines that belong to one component (or to the world). Once the owner closes, none of them is
/// resumed again; when it ends they are destroyed where they wait, which runs their locals' destructors and
/// fails their tasks with `TaskCancelled`.
class TaskOwner {
public:
    TaskOwner() = default;
    TaskOwner(const TaskOwner&) = delete;
    TaskOwner& operator=(const TaskOwner&) = delete;
    ~TaskOwner() { EndAll(); }

    /// Stops every further resumption of this owner's coroutines.
    void Close() { *alive_ = false; }
    bool Alive() const { return *alive_; }
    std::weak_ptr<const bool> Watch() const { return alive_; }
    /// Closes and destroys every coroutine of this owner that has not finished.
    void EndAll();
    /// The number of unfinished coroutines.
    std::size_t Count() const { return frames_.size(); }

    using FrameList = std::list<std::coroutine_handle<>>;
    FrameList::iterator Add(std::coroutine_handle<> frame) { return frames_.insert(frames_.end(), frame); }
    void Remove(FrameList::iterator place) { frames_.erase(place); }

    /// The owner of coroutines started now on this thread: the innermost `TaskOwnerScope`, else the fallback.
    static TaskOwner* Current();
    /// Sets the owner used outside every scope (the world sets its own); null clears it.
    static void SetFallback(TaskOwner* owner);

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    FrameList frames_;
};

/// Makes `owner` the owner of the coroutines started on this thread while the scope lives.
class TaskOwnerScope {
public:
    explicit TaskOwnerScope(TaskOwner* owner);
    ~TaskOwnerScope();
    TaskOwnerScope(const TaskOwnerScope&) = delete;
    TaskOwnerScope& operator=(const TaskOwnerScope&) = delete;

private:
    TaskOwner* previous_;
    bool previousSet_;
};

} // namespace engine
