/*
 * Keeps the scene tree: a parent, or the scene for a root, owns its children through unique
 * pointers, and moving an object moves that pointer between lists. World placement is worked out
 * on demand up the parent chain, while activity is cached in `activeChain_`. A change of flag or
 * parent therefore notes the old activity, refreshes the cache, and only then wakes or puts to
 * sleep the components below. Destroyed entries can still be in the lists, so `Children`, `Find`
 * and `Components` skip them.
 */
#include "platform/engine/scene/object.h"

#include "platform/engine/world.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Object::Object(World& world, Scene& scene, std::string name) : world_(&world), scene_(&scene), name_(std::move(name)) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the refresh overwrites the cache. Under an inactive parent the old and new
    // values are both false, so no hook runs.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    RefreshActiveChain();
    if (wasActive != ActiveInHierarchy()) PropagateActivation(wasActive);
}

void Object::RefreshActiveChain() {
    activeChain_ = activeSelf_ && (parent_ == nullptr || parent_->activeChain_);
    // A child whose cached value is already right ends the walk there, as nothing below it can
    // change: one with its own flag off stays false whatever happens above.
    for (const auto& child : children_)
        if (child->activeChain_ != (child->activeSelf_ && activeChain_)) child->RefreshActiveChain();
}

// Loops by index because a hook may add components or children and make the vector reallocate,
// which would break iterators.
void Object::PropagateActivation(bool wasActive) {
    // Children whose own flag is off stay inactive either way and are skipped.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (wasActive)
            world_->Sleep(component);
        else
            world_->Wake(component);
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->PropagateActivation(wasActive);
}

std::vector<Object*> Object::Children() const {
    std::vector<Object*> result;
    for (const auto& child : children_)
        if (!child->IsDestroyed()) result.push_back(child.get());
    return result;
}

Object& Object::Child(std::size_t index) const {
    if (index >= children_.size()) throw std::out_of_range("\"" + Path() + "\" has no child " + std::to_string(index));
    return *children_[index];
}

std::vector<std::unique_ptr<Object>>& Object::Siblings() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

// Counts destroyed siblings that are still listed, so the result fits `Child`, not the list from
// `Children`.
std::size_t Object::SiblingIndex() const {
    auto& siblings = const_cast<Object*>(this)->Siblings();
    return static_cast<std::size_t>(
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == this; }) -
        siblings.begin());
}

void Object::SetSiblingIndex(std::size_t index) {
    auto& siblings = Siblings();
    const std::size_t from = SiblingIndex();
    // Taken out before the erase, which would otherwise delete this object. Moving A to 2 in [A,
    // B, C, D] leaves [B, C, D] and then gives [B, C, A, D]; an index past the end means last.
    auto owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

void Object::SetParent(Object* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    // `IsChildOf` does not count the object itself, hence the extra test. A cycle would make the
    // walks up the parents endless.
    if (parent && (parent == this || parent->IsChildOf(*this)))
        throw std::invalid_argument("\"" + Path() + "\" cannot be placed under its own descendant");
    // The world placement and the activity must be read while the old parent still counts.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::mat4 world = WorldMatrix();
    const bool wasActive = ActiveInHierarchy();

    auto& siblings = Siblings();
    auto place = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == this; });
    std::unique_ptr<Object> owned = std::move(*place);
    siblings.erase(place);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
        // The whole subtree takes over the new parent's scene; a move to the roots keeps the scene
        // it has.
        std::function<void(Object&)> move = [&](Object& o) {
            o.scene_ = parent->scene_;
            for (auto& child : o.children_) move(*child);
        };
        move(*this);
    } else {
        scene_->roots_.push_back(std::move(owned));
    }
    RefreshActiveChain();
    if (keepWorldPlacement) {
        SetPosition(position);
        SetRotation(rotation);
        const glm::mat4 parentWorld = parent ? parent->WorldMatrix() : glm::mat4(1.0f);
        const glm::mat4 localMatrix = glm::inverse(parentWorld) * world;
        // The column lengths of the local matrix are its scale: a world scale of 3 under a parent
        // scaled by 2 gives 1.5.
        local.scale = glm::vec3(glm::length(glm::vec3(localMatrix[0])), glm::length(glm::vec3(localMatrix[1])),
                                glm::length(glm::vec3(localMatrix[2])));
    }
    // Hooks run last, so that they see the finished tree and placement.
    if (wasActive != ActiveInHierarchy()) PropagateActivation(wasActive);
}

Object* Object::Find(std::string_view path) const {
    if (path.empty()) return const_cast<Object*>(this);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Siblings may share a name: for "a/b", a first `a` without a `b` is passed over and the next
    // `a` is tried.
    for (const auto& child : children_) {
        if (child->IsDestroyed() || child->name_ != first) continue;
        if (slash == std::string_view::npos) return child.get();
        if (Object* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string Object::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* object = parent_; object; object = object->parent_)
        if (object == &ancestor) return true;
    return false;
}

Scene& Object::GetScene() const {
    return *scene_;
}

glm::mat4 Object::WorldMatrix() const {
    return parent_ ? parent_->WorldMatrix() * local.Matrix() : local.Matrix();
}

glm::vec3 Object::Position() const {
    return glm::vec3(WorldMatrix()[3]);
}

void Object::SetPosition(glm::vec3 worldPosition) {
    local.position =
        parent_ ? glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(worldPosition, 1.0f)) : worldPosition;
}

glm::quat Object::Rotation() const {
    return parent_ ? parent_->Rotation() * local.rotation : local.rotation;
}

void Object::SetRotation(glm::quat worldRotation) {
    // Takes the parent's turn out of the world one: a world yaw of 120 under a parent yawed by 90
    // gives a local yaw of 30.
    local.rotation = parent_ ? glm::inverse(parent_->Rotation()) * worldRotation : worldRotation;
}

Component& Object::AddComponent(const ComponentType& type) {
    auto component = type.Create();
    Component& result = *component;
    Attach(std::move(component), type);
    return result;
}

std::vector<Component*> Object::Components() const {
    std::vector<Component*> result;
    for (const auto& component : components_)
        if (!component->IsDestroyed()) result.push_back(component.get());
    return result;
}

void Object::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    if (IsDestroyed()) throw MissingObjectError("Cannot add a component to a destroyed object");
    Component& added = *component;
    // Set before `Wake`, because hooks reach the object and the world through it. Listing the
    // component before that also lets `GetComponent` find it from `OnCreate`.
    added.object_ = this;
    added.type_ = &type;
    components_.push_back(std::move(component));
    world_->Register(added);
    if (ActiveInHierarchy()) world_->Wake(added);
}

} // namespace engine
