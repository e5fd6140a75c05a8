#pragma once

#include "platform/engine/scene/scene.h"

#include <boost/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Object;
class ReadContext;
class World;

/// Templates and scenes authored as JSON files in one folder. A template is one object node:
///
///     {"name": "Row", "tag": "", "layer": 0, "active": true,
///      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
///      "components": [{"type": "Label", "enabled": true, "fields": {"text": "Hi", "target": "Icon"}}],
///      "children": [{"name": "Icon"}, {"template": "badge.json", "name": "Badge",
///                   "overrides": {"Star": {"active": false, "Image": {"color": [1, 0, 0, 1]}}}}]}
///
/// Every member is optional. References to objects and components are slash-separated paths from the root of
/// the template that holds them. A nested template's node may rename and place its root, override members of
/// objects and components inside it by path, and add components and children. A scene file is
/// {"objects": [node, ...]} whose references are paths from a root name. Components are made inactive and
/// filled before any of their hooks run. Unknown types, members and fields, and dangling references, are
/// errors naming the file and the place.
class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// Builds the template in `file` under `parent` (null: a new root of the active scene).
    Object& Instantiate(World& world, std::string_view file, Object* parent = nullptr);
    /// Builds a template node held in memory; `file` names it in errors.
    Object& Build(World& world, const boost::json::value& node, std::string_view file, Object* parent = nullptr);
    /// Makes every object of the scene `file` in the scene being loaded.
    void BuildScene(World& world, std::string_view file);
    /// A scene builder for `SceneList::Add` that builds the scene file `file`.
    SceneBuilder SceneFrom(std::string file);
    /// The parsed document of `file`, read once.
    const boost::json::value& Document(std::string_view file);

private:
    /// Fills `object` from `node` and gives its authored active flag; with `deferActive` the flag is only
    /// reported, so that the object stays dormant until its whole tree is finished.
    bool Fill(World& world, const boost::json::value& node, ReadContext& context, Object& object, int depth,
              bool deferActive);
    void ApplyObjectMember(Object& object, std::string_view key, const boost::json::value& value, ReadContext& context);
    void AddComponents(Object& object, const boost::json::value& list, ReadContext& context);
    void ApplyOverrides(Object& root, const boost::json::value& overrides, ReadContext& context);

    std::filesystem::path folder_;
    std::map<std::string, boost::json::value, std::less<>> documents_;
};

} // namespace engine
