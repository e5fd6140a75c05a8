/*
 * Lists the live roots of a loaded scene, and keeps the named scene builders in the order they
 * were added, which gives each its index.
 */
#include "platform/engine/scene/scene.h"

#include "platform/engine/scene/object.h"

#include <stdexcept>

namespace engine {

// Defined here because deleting the roots needs the full `Object`, which the header only declares.
Scene::~Scene() = default;

std::vector<Object*> Scene::Roots() const {
    std::vector<Object*> roots;
    for (const auto& root : roots_)
        if (!root->IsDestroyed()) roots.push_back(root.get());
    return roots;
}

int SceneList::Add(std::string name, SceneBuilder builder) {
    if (IndexOf(name) >= 0) throw std::invalid_argument("Two scenes are named \"" + name + "\"");
    entries_.push_back(Entry{std::move(name), std::move(builder)});
    return Count() - 1;
}

int SceneList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneList::NameAt(int index) const {
    // `at` throws for a bad index; the -1 of a failed `IndexOf` becomes a huge unsigned value and
    // throws too.
    return entries_.at(static_cast<std::size_t>(index)).name;
}

const SceneBuilder& SceneList::BuilderAt(int index) const {
    return entries_.at(static_cast<std::size_t>(index)).builder;
}

} // namespace engine
