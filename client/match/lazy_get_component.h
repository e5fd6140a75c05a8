#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/object.h"

#include <cstdint>
#include <vector>

namespace client {

/// Where a lazy lookup searches from its starting component's object.
enum class LazyLookupMode : std::int32_t {
    Children = 0, ///< The object itself and its descendants.
    Siblings = 1, ///< The components beside it on the object itself; no other object.
    Parent = 2,   ///< The object itself and its ancestors.
};

/// A component's cached look-up of one related component: the first `Get` searches the hierarchy, and every later
/// call gives that result again (null included) without searching, whatever component it is handed. A component
/// added later is never noticed; a cached one that is destroyed reads as null.
template <class T>
class LazyGetComponent {
public:
    using Mode = LazyLookupMode;

    /// The object and its descendants; `includeInactive` also visits inactive ones.
    static LazyGetComponent InChildren(bool includeInactive) {
        return LazyGetComponent(Mode::Children, includeInactive);
    }
    /// The object itself only.
    static LazyGetComponent InSiblings() { return LazyGetComponent(Mode::Siblings, false); }
    /// The object and its ancestors.
    static LazyGetComponent InParent() { return LazyGetComponent(Mode::Parent, false); }

    /// The cached component, searched for from `from`'s object on the first call only.
    T* Get(const engine::Component& from) {
        if (!initialized) {
            initialized = true;
            component = Search(from.GetObject());
        }
        return component.Get();
    }

    bool initialized = false;
    engine::Handle<T> component;
    Mode mode = Mode::Children;
    bool includeInactive = false;

private:
    LazyGetComponent(Mode searchMode, bool inactiveToo) : mode(searchMode), includeInactive(inactiveToo) {}

    T* Search(const engine::Object& object) const {
        switch (mode) {
        case Mode::Siblings:
            return object.GetComponent<T>();
        case Mode::Parent:
            return object.GetComponentInParent<T>(includeInactive);
        case Mode::Children:
            break;
        }
        return object.GetComponentInChildren<T>(includeInactive);
    }
};

/// The array twin of `LazyGetComponent`: every matching component, searched for once.
template <class T>
class LazyGetComponents {
public:
    using Mode = LazyLookupMode;

    static LazyGetComponents InChildren(bool includeInactive) {
        return LazyGetComponents(Mode::Children, includeInactive);
    }
    static LazyGetComponents InSiblings() { return LazyGetComponents(Mode::Siblings, false); }
    static LazyGetComponents InParent() { return LazyGetComponents(Mode::Parent, false); }

    /// The cached components that still live, searched for from `from`'s object on the first call only.
    std::vector<T*> Get(const engine::Component& from) {
        if (!initialized) {
            initialized = true;
            for (T* found : Search(from.GetObject())) component.emplace_back(found);
        }
        std::vector<T*> alive;
        alive.reserve(component.size());
        for (const engine::Handle<T>& handle : component)
            if (T* found = handle.Get()) alive.push_back(found);
        return alive;
    }

    bool initialized = false;
    std::vector<engine::Handle<T>> component;
    Mode mode = Mode::Children;
    bool includeInactive = false;

private:
    LazyGetComponents(Mode searchMode, bool inactiveToo) : mode(searchMode), includeInactive(inactiveToo) {}

    std::vector<T*> Search(const engine::Object& object) const {
        switch (mode) {
        case Mode::Siblings:
            return object.GetComponents<T>();
        case Mode::Parent: {
            std::vector<T*> result;
            for (const engine::Object* at = &object; at != nullptr; at = at->Parent())
                for (T* found : at->GetComponents<T>()) result.push_back(found);
            return result;
        }
        case Mode::Children:
            break;
        }
        return object.GetComponentsInChildren<T>(includeInactive);
    }
};

} // namespace client
