#include "platform/engine/data/instantiate.h"

#include "platform/engine/world.h"

#include <map>

namespace engine {
namespace {

struct Copying {
    std::map<const Object*, Object*> objects;
    std::vector<std::pair<Component*, Component*>> components;
};

Object& CloneTree(const Object& original, Object* parent, Copying& copying, bool dormant) {
    Object& copy = original.GetWorld().CreateObject(original.Name(), parent);
    copying.objects[&original] = &copy;
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.local = original.local;
    copy.SetActive(dormant ? false : original.ActiveSelf());
    for (Component* component : original.Components()) {
        Component& made = copy.AddComponent(component->Type());
        made.SetEnabled(component->IsEnabled());
        copying.components.emplace_back(component, &made);
    }
    for (Object* child : original.Children()) CloneTree(*child, &copy, copying, false);
    return copy;
}

} // namespace

Object& Instantiate(const Object& original, Object* parent) {
    Copying copying;
    Object& root = CloneTree(original, parent, copying, true);

    CopyContext context;
    context.object = [&](Object* from) {
        auto found = copying.objects.find(from);
        return found == copying.objects.end() ? from : found->second;
    };
    context.component = [&](Component* from) {
        for (auto& [source, copy] : copying.components)
            if (source == from) return copy;
        return from;
    };
    for (auto& [source, copy] : copying.components) {
        const ComponentType& type = source->Type();
        type.Fields().Copy(type.Address(*copy), type.Address(*source), context);
    }
    root.SetActive(original.ActiveSelf());
    return root;
}

} // namespace engine
