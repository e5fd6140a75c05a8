#pragma once

#include "platform/engine/data/component_type.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Scene;
class World;

/// A named node of the scene tree: a transform, components and ordered children. Objects are made and
/// destroyed through the world; once destroyed they read as missing through handles and are freed at the end
/// of the frame together with their children and components.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string tag; ///< Free text used by look-ups such as `World::FindWithTag`.
    int layer = 0;   ///< 0..31, read by cameras and ray casts.
    Transform local; ///< Placement relative to the parent.

    /// The own flag, regardless of the parents.
    bool ActiveSelf() const { return activeSelf_; }
    /// True when this object and every parent are active.
    bool ActiveInHierarchy() const { return activeChain_ && !IsDestroyed(); }
    /// Sets the own flag; components that become active or inactive get their enable or disable hooks.
    void SetActive(bool active);
    bool IsDestroyed() const { return !life_.Alive(); }

    Object* Parent() const { return parent_; }
    /// The children in order; the list is a copy, safe to keep while the tree changes.
    std::vector<Object*> Children() const;
    std::size_t ChildCount() const { return children_.size(); }
    Object& Child(std::size_t index) const;
    /// The place of this object among its parent's children (or among the scene's roots).
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    /// Moves this object under `parent` (null: to the roots of its scene), appended last. With
    /// `keepWorldPlacement` the world position, rotation and scale stay the same.
    void SetParent(Object* parent, bool keepWorldPlacement = false);
    /// The object at a slash-separated path of child names below this one ("" is this object), or null.
    Object* Find(std::string_view path) const;
    /// The path of names from the root down to this object, separated by slashes.
    std::string Path() const;
    bool IsChildOf(const Object& ancestor) const;

    World& GetWorld() const { return *world_; }
    Scene& GetScene() const;

    /// The world matrix: the parents' transforms applied to the local one.
    glm::mat4 WorldMatrix() const;
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 worldPosition);
    glm::quat Rotation() const;
    void SetRotation(glm::quat worldRotation);
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    /// Adds a component of type T built from `args`; it is created at once when the object is active, else on
    /// its first activation, and starts before its first update.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component), ComponentType::Of<T>());
        return result;
    }
    /// Adds a component of a registered type, as `AddComponent` does.
    Component& AddComponent(const ComponentType& type);

    /// The first live component on this object that is a T (or derives from it), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* match = Cast<T>(component.get())) return match;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : components_)
            if (auto* match = Cast<T>(component.get())) result.push_back(match);
        return result;
    }
    /// Searches this object, then its parents upward.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Object* object = this; object; object = object->parent_) {
            if (includeInactive || object->ActiveInHierarchy())
                if (auto* match = object->GetComponent<T>()) return match;
        }
        return nullptr;
    }
    /// Searches this object, then its descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* match = GetComponent<T>()) return match;
        for (const auto& child : children_)
            if (auto* match = child->GetComponentInChildren<T>(includeInactive)) return match;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    /// All live components in order.
    std::vector<Component*> Components() const;

    std::weak_ptr<const bool> Watch() const { return life_.Watch(); }

private:
    friend class World;
    friend class Scene;
    Object(World& world, Scene& scene, std::string name);

    template <class T>
    static T* Cast(Component* component);
    template <class T>
    void CollectInChildren(std::vector<T*>& result, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* match : GetComponents<T>()) result.push_back(match);
        for (const auto& child : children_) child->CollectInChildren(result, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component, const ComponentType& type);
    void PropagateActivation(bool wasActive);
    /// Works out `activeChain_` again here and below, after an own flag or a parent changed.
    void RefreshActiveChain();
    std::vector<std::unique_ptr<Object>>& Siblings();

    World* world_;
    Scene* scene_;
    Object* parent_ = nullptr;
    std::string name_;
    bool activeSelf_ = true;
    bool activeChain_ = true; ///< This object's own flag and all its parents' are set.
    Life life_;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine

#include "platform/engine/scene/component.h"

namespace engine {

template <class T>
T* Object::Cast(Component* component) {
    if (component->IsDestroyed()) return nullptr;
    return component->type_->Cast<T>(*component);
}

} // namespace engine
