/*
 * Copies an object tree in two passes. CloneInto first creates the objects and components and
 * records each pair in Copying; then Instantiate copies the component fields. The order matters
 * because a reference may point to something later in the tree, whose counterpart must exist
 * before it can be mapped.
 */
#include "platform/engine/data/instantiate.h"

#include "platform/engine/world.h"

#include <map>

namespace engine {
namespace {

struct Copying {
    std::map<const Object*, Object*> objects;
    std::vector<std::pair<Component*, Component*>> components;
    std::map<const Component*, Component*> copies;
};

void CloneInto(const Object& original, Object& copy, Copying& copying) {
    copying.objects[&original] = &copy;
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.local = original.local;
    for (Component* component : original.Components()) {
        Component& made = copy.AddComponent(component->Type());
        made.SetEnabled(component->IsEnabled());
        copying.components.emplace_back(component, &made);
        copying.copies[component] = &made;
    }
    for (Object* child : original.Children()) {
        Object& made = original.GetWorld().CreateObject(child->Name(), &copy);
        made.SetActive(child->ActiveSelf());
        CloneInto(*child, made, copying);
    }
}

} // namespace

Object& Instantiate(const Object& original, Object* parent) {
    Copying copying;
    World& world = original.GetWorld();
    Object& root = world.CreateObject(original.Name(), parent);
    // Held inactive while components are still unfilled; the original's own state is applied after
    // the fields are copied.
    root.SetActive(false);
    try {
        CloneInto(original, root, copying);
    } catch (...) {
        world.Destroy(root);
        throw;
    }

    CopyContext context;
    context.object = [&](Object* from) {
        // An object that is not in the map lies outside the copied tree, so the reference keeps
        // its target.
        auto found = copying.objects.find(from);
        return found == copying.objects.end() ? from : found->second;
    };
    context.component = [&](Component* from) {
        auto found = copying.copies.find(from);
        return found == copying.copies.end() ? from : found->second;
    };
    for (auto& [source, copy] : copying.components) {
        const ComponentType& type = source->Type();
        type.Fields().Copy(type.Address(*copy), type.Address(*source), context);
    }
    root.SetActive(original.ActiveSelf());
    return root;
}

} // namespace engine
