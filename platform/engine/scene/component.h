#pragma once

#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task_owner.h"
#include "platform/kit/events/handler_list.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ComponentType;
class DelayedCall;
namespace detail {
struct Timer;
}
class Object;
class World;

/// Behaviour attached to a scene object. The world calls the hooks below, each guarded so that an error is
/// logged and the frame goes on. Order in a frame: input, starts, fixed steps, updates, tasks, animators, late
/// updates, cameras, drawing, end of frame, destruction. A component destroyed during a frame gets no further
/// hook of that frame but its disable and destroy hooks, which run at the end of the frame.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Object& GetObject() const { return *object_; }
    World& GetWorld() const;
    const ComponentType& Type() const { return *type_; }

    bool IsEnabled() const { return enabled_; }
    /// Enables or disables the component; the enable or disable hook runs when the object is active.
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return !life_.Alive(); }
    /// Destroys this component at the end of this frame (or of the next one, between frames); from now on it
    /// reads as missing.
    void Destroy();

    template <class T>
    T* GetComponent() const;

    /// Calls `function` after `seconds` of frame time unless cancelled or this component is gone first.
    DelayedCall Invoke(float seconds, std::function<void()> function);
    /// Calls the named operation of this component's type after `seconds`; an unknown name is an error.
    DelayedCall Invoke(std::string_view operation, float seconds);

    /// Calls `handler` for each raise of `event` while this component is active and enabled; the
    /// subscription ends with the component, and a destroyed component hears nothing more.
    template <class... Args, class Handler>
    void Listen(kit::HandlerList<Args...>& event, Handler handler) {
        subscriptions_.push_back(
            event.Subscribe([this, watch = Watch(), handler = std::move(handler)](const Args&... args) {
                if (IsAlive(watch) && IsActiveAndEnabled()) handler(args...);
            }));
    }

    std::weak_ptr<const bool> Watch() const { return life_.Watch(); }
    /// The coroutines that belong to this component; they end with it.
    TaskOwner& Tasks() { return tasks_; }

protected:
    /// Runs once, when the component first finds its object active (at once when added to an active object).
    virtual void OnCreate() {}
    /// Runs each time the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Runs once, before the first fixed step or update, never inside the frame step that created it.
    virtual void Start() {}
    /// Runs once per frame after the starts, before the fixed steps and the updates: control schemes turn the
    /// frame's input into their state here, so that every update (the simulation's runner among them) sees it
    /// in the frame in which it was given, whatever the order of the components.
    virtual void ReadInput() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    /// The animators step; the animator overrides it.
    virtual void Animate(float deltaSeconds) { static_cast<void>(deltaSeconds); }
    virtual void LateUpdate() {}
    /// Runs after the late updates, before drawing: cameras place themselves here.
    virtual void OnBeforeDraw() {}
    virtual void OnEndOfFrame() {}
    /// Runs each time the component stops being active and enabled, and before destruction.
    virtual void OnDisable() {}
    /// Runs once at the end of the frame in which the component or its object was destroyed.
    virtual void OnDestroy() {}
    virtual void OnFocus(bool focused) { static_cast<void>(focused); }
    virtual void OnQuit() {}
    /// The game was sent to the background (or minimised) and came back.
    virtual void OnPause(bool paused) { static_cast<void>(paused); }
    /// An event of a clip played by an animator on this object.
    virtual void OnAnimationEvent(std::string_view name) { static_cast<void>(name); }

private:
    friend class Object;
    friend class World;
    friend class Animator;

    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    Life life_;
    TaskOwner tasks_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableSent_ = false;
    bool tornDown_ = false;
    std::vector<std::weak_ptr<detail::Timer>> invokes_;
    std::vector<kit::Subscription> subscriptions_;
};

} // namespace engine

#include "platform/engine/scene/object.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

} // namespace engine
