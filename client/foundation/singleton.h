#pragma once

#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "platform/kit/events/handler_list.h"
#include "platform/kit/log.h"

namespace client {

/// Base of the client's long-lived services: a component that exists once and is reached through its type.
/// It registers when created; a second one of the same type destroys its own object. Nothing is made on
/// demand: without a registered component `Instance()` is null. Deriving classes that extend `OnCreate` or
/// `OnDestroy` call these first.
template <class T>
class PersistentSingleton;

template <class T>
class Singleton : public engine::Component {
public:
    /// The registered component, or null (also once its object is destroyed). Main thread only.
    static T* Instance() { return instance_.Get(); }
    static bool InstanceExists() { return instance_.Get() != nullptr; }
    /// Raised on the main thread after a component registers; subscribing is safe from any thread.
    static kit::HandlerList<>& InstanceSet() {
        static kit::HandlerList<> event;
        return event;
    }

protected:
    void OnCreate() override {
        if (instance_.Get()) {
            engine::Logger::Info(kit::Format("Already have a singleton for {0}. Destroying the one on {1}.",
                                             Type().Name(), GetObject().Name()));
            GetWorld().Destroy(GetObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        if (InstanceSet().HasSubscribers()) InstanceSet().Raise();
    }
    void OnDestroy() override {
        if (instance_.Address() == static_cast<T*>(this)) instance_ = nullptr;
    }

private:
    Singleton() = default;
    friend T;
    friend class PersistentSingleton<T>;

    inline static engine::Handle<T> instance_;
};

/// A singleton whose object survives scene loads; a duplicate is destroyed all the same.
template <class T>
class PersistentSingleton : public Singleton<T> {
protected:
    void OnCreate() override {
        Singleton<T>::OnCreate();
        // A duplicate's object is already on its way out; moving its root would keep unrelated siblings.
        if (!this->GetObject().IsDestroyed()) this->GetWorld().KeepAcrossScenes(this->GetObject());
    }

private:
    PersistentSingleton() = default;
    friend T;
};

} // namespace client
