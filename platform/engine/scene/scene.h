#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class World;
class Scene;

/// Fills a freshly loaded scene with its objects.
using SceneBuilder = std::function<void(World& world, Scene& scene)>;

/// One loaded scene: its name, its index in the scene list and its root objects in order. The world also
/// keeps a scene of the objects that survive scene changes.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name_; }
    /// The index in the world's scene list; -1 for the scene of surviving objects.
    int BuildIndex() const { return buildIndex_; }
    std::vector<Object*> Roots() const;

private:
    friend class Object;
    friend class World;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Object>> roots_;
};

/// The scenes a world can load, by name or by index in the order they were added.
class SceneList {
public:
    /// Adds a scene; its index is the number of scenes added before it.
    int Add(std::string name, SceneBuilder builder);
    /// The index of the scene named `name`, or -1.
    int IndexOf(std::string_view name) const;
    const std::string& NameAt(int index) const;
    const SceneBuilder& BuilderAt(int index) const;
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
