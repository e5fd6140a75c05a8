/*
 * Turns JSON documents into object trees, with templates nested inside nodes. Build and BuildScene
 * create inactive roots, let Fill apply the authored members recursively, resolve the references
 * gathered in the ReadContext, and only then set the authored active state. Each nested template
 * gets its own context, so its errors name its own file and its references resolve inside its own
 * tree. Parsed documents are kept in documents_ and shared by later uses.
 */
#include "platform/engine/data/template_library.h"

#include "platform/engine/data/field_table.h"
#include "platform/engine/world.h"

#include <fstream>
#include <sstream>

namespace json = boost::json;

namespace engine {
namespace {

constexpr int MaxNesting = 16;

bool IsObjectMember(std::string_view key) {
    return key == "name" || key == "tag" || key == "layer" || key == "active" || key == "position" ||
           key == "rotation" || key == "scale";
}

} // namespace

// Fill keeps using a returned document while nested templates load more, so documents_ must keep
// references valid across insertions. A file that cannot be read or parsed throws before anything
// is stored, so the next request tries again.
const json::value& TemplateLibrary::Document(std::string_view file) {
    if (auto found = documents_.find(file); found != documents_.end()) return found->second;
    std::ifstream stream(folder_ / std::string(file), std::ios::binary);
    if (!stream) throw kit::FieldError(file, "", "cannot read the file");
    std::stringstream text;
    text << stream.rdbuf();
    boost::system::error_code error;
    json::value parsed = json::parse(text.str(), error);
    if (error) throw kit::FieldError(file, "", "not JSON: " + error.message());
    return documents_.emplace(std::string(file), std::move(parsed)).first->second;
}

Object& TemplateLibrary::Instantiate(World& world, std::string_view file, Object* parent) {
    const json::value& document = Document(file);
    return Build(world, document, file, parent);
}

Object& TemplateLibrary::Build(World& world, const json::value& node, std::string_view file, Object* parent) {
    ReadContext context{std::string(file)};
    context.SetAcceptsReferences(true);
    Object& root = world.CreateObject("", parent);
    root.SetActive(false);
    bool active = true;
    try {
        active = Fill(world, node, context, root, 0, true);
        context.ResolveReferences([&](std::string_view path) { return root.Find(path); });
    } catch (...) {
        world.Destroy(root);
        throw;
    }
    root.SetActive(active);
    return root;
}

// Applies one node to an existing object. With `deferActive` the authored "active" is only
// returned, since the caller holds the root inactive until references are resolved; children pass
// false and set their flag directly. Depth grows with both children and templates: 16 is accepted
// and 17 fails, which also stops a template that includes itself.
bool TemplateLibrary::Fill(World& world, const json::value& node, ReadContext& context, Object& object, int depth,
                           bool deferActive) {
    if (depth > MaxNesting) context.Fail("templates nest too deeply");
    if (!node.is_object()) context.Fail("an object node must be a JSON object");
    const json::object& members = node.get_object();
    // A deferred root has been made inactive, so its own flag cannot serve as the default; true
    // holds unless the template or the node says otherwise.
    bool active = deferActive || object.ActiveSelf();
    // The template goes first wherever it stands in the node, so the node's own members are
    // applied over it. Its "active" value is kept unless this node has one too.
    if (const json::value* nested = members.if_contains("template")) {
        ReadContext::Step step(context, "template");
        if (!nested->is_string()) context.Fail("expected a file name");
        const std::string file(nested->get_string());
        ReadContext inner{file};
        inner.SetAcceptsReferences(true);
        active = Fill(world, Document(file), inner, object, depth + 1, deferActive);
        // Resolved before the node's own members are applied, while the tree holds just what the
        // template made. Paths start at the template's root object.
        inner.ResolveReferences([&](std::string_view path) { return object.Find(path); });
    }
    for (const auto& member : members) {
        const std::string_view key = member.key();
        ReadContext::Step step(context, key);
        if (key == "active" && deferActive) {
            FieldTypeOf<bool>().read(&active, member.value(), context);
        } else if (IsObjectMember(key)) {
            ApplyObjectMember(object, key, member.value(), context);
            if (key == "active") active = object.ActiveSelf();
        } else if (key == "components") {
            AddComponents(object, member.value(), context);
        } else if (key == "children") {
            if (!member.value().is_array()) context.Fail("expected an array of object nodes");
            const json::array& children = member.value().get_array();
            for (std::size_t i = 0; i < children.size(); ++i) {
                ReadContext::Step childStep(context, std::to_string(i));
                Object& child = world.CreateObject("", &object);
                Fill(world, children[i], context, child, depth + 1, false);
            }
        } else if (key == "overrides") {
            // Members run in authored order, so overrides reach the template's objects and only
            // those children listed before them.
            if (!members.contains("template")) context.Fail("overrides need a template");
            ApplyOverrides(object, member.value(), context);
        } else if (key != "template") {
            context.Fail("unknown member \"" + std::string(key) + "\"");
        }
    }
    return active;
}

// Expects a key that passed IsObjectMember; another key would be ignored without an error. Name,
// active and rotation go through a local value because methods set them, while the others are read
// straight into the object.
void TemplateLibrary::ApplyObjectMember(Object& object, std::string_view key, const json::value& value,
                                        ReadContext& context) {
    if (key == "name") {
        std::string name;
        FieldTypeOf<std::string>().read(&name, value, context);
        object.SetName(std::move(name));
    } else if (key == "tag") {
        FieldTypeOf<std::string>().read(&object.tag, value, context);
    } else if (key == "layer") {
        FieldTypeOf<int>().read(&object.layer, value, context);
    } else if (key == "active") {
        bool active = true;
        FieldTypeOf<bool>().read(&active, value, context);
        object.SetActive(active);
    } else if (key == "position") {
        FieldTypeOf<glm::vec3>().read(&object.local.position, value, context);
    } else if (key == "rotation") {
        glm::vec3 euler{0.0f};
        FieldTypeOf<glm::vec3>().read(&euler, value, context);
        object.local.SetEulerDegrees(euler);
    } else if (key == "scale") {
        FieldTypeOf<glm::vec3>().read(&object.local.scale, value, context);
    }
}

// Each entry adds a new component; one that a template made is changed through overrides instead.
// The type is looked up before the members are walked, so "type" may stand anywhere in the entry.
void TemplateLibrary::AddComponents(Object& object, const json::value& list, ReadContext& context) {
    if (!list.is_array()) context.Fail("expected an array of components");
    const json::array& components = list.get_array();
    for (std::size_t i = 0; i < components.size(); ++i) {
        ReadContext::Step step(context, std::to_string(i));
        if (!components[i].is_object()) context.Fail("a component must be a JSON object");
        const json::object& entry = components[i].get_object();
        const json::value* typeName = entry.if_contains("type");
        if (!typeName || !typeName->is_string()) context.Fail("a component needs its \"type\"");
        const ComponentType* type = ComponentTypes::Find(typeName->get_string());
        if (!type) context.Fail("unknown component type \"" + std::string(typeName->get_string()) + "\"");
        Component& component = object.AddComponent(*type);
        for (const auto& member : entry) {
            ReadContext::Step memberStep(context, member.key());
            if (member.key() == "type") continue;
            if (member.key() == "enabled") {
                bool enabled = true;
                FieldTypeOf<bool>().read(&enabled, member.value(), context);
                component.SetEnabled(enabled);
            } else if (member.key() == "fields") {
                type->Fields().Read(type->Address(component), member.value(), context);
            } else {
                context.Fail("unknown component member \"" + std::string(member.key()) + "\"");
            }
        }
    }
}

// Each key is a path from `root`, and its value mixes object members with component type names.
// {"a/b": {"scale": [2, 2, 2]}} rescales the object at a/b. A type name selects the first matching
// component. References read here queue in the outer node's context and resolve against its tree.
void TemplateLibrary::ApplyOverrides(Object& root, const json::value& overrides, ReadContext& context) {
    if (!overrides.is_object()) context.Fail("expected an object of paths");
    for (const auto& entry : overrides.get_object()) {
        ReadContext::Step step(context, entry.key());
        Object* target = root.Find(entry.key());
        if (!target) context.Fail("no object at \"" + std::string(entry.key()) + "\"");
        if (!entry.value().is_object()) context.Fail("expected an object of members");
        for (const auto& member : entry.value().get_object()) {
            ReadContext::Step memberStep(context, member.key());
            if (IsObjectMember(member.key())) {
                ApplyObjectMember(*target, member.key(), member.value(), context);
                continue;
            }
            const ComponentType* type = ComponentTypes::Find(member.key());
            if (!type) context.Fail("unknown member or component type \"" + std::string(member.key()) + "\"");
            Component* component =
                detail::FindFirstComponent(*target, [&](Component& c) { return type->IsInstance(c); });
            if (!component) context.Fail("no " + type->Name() + " on \"" + std::string(entry.key()) + "\"");
            type->Fields().Read(type->Address(*component), member.value(), context);
        }
    }
}

void TemplateLibrary::BuildScene(World& world, std::string_view file) {
    const json::value& document = Document(file);
    ReadContext context{std::string(file)};
    context.SetAcceptsReferences(true);
    if (!document.is_object()) context.Fail("a scene must be a JSON object");
    // Pairs each root with its authored active state, applied at the end so that references
    // between roots are in place before the first is activated.
    std::vector<std::pair<Object*, bool>> roots;
    for (const auto& member : document.get_object()) {
        ReadContext::Step step(context, member.key());
        if (member.key() != "objects") context.Fail("unknown member \"" + std::string(member.key()) + "\"");
        if (!member.value().is_array()) context.Fail("expected an array of object nodes");
        const json::array& objects = member.value().get_array();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            ReadContext::Step nodeStep(context, std::to_string(i));
            Object& root = world.CreateObject("");
            root.SetActive(false);
            roots.emplace_back(&root, true);
            roots.back().second = Fill(world, objects[i], context, root, 0, true);
        }
    }
    // Scene paths begin with a root's name, while template paths begin below the root. For "a/b/c"
    // the slash is at 1, so root a is searched for b/c; plain "a" gives the root itself. With
    // equal names the first root decides, even if its search finds nothing.
    context.ResolveReferences([&](std::string_view path) -> Object* {
        const std::size_t slash = path.find('/');
        for (auto& [root, active] : roots)
            if (root->Name() == path.substr(0, slash))
                return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
        return nullptr;
    });
    for (auto& [root, active] : roots) root->SetActive(active);
}

// No file is read until the builder runs. It holds `this` as a raw pointer, so the library must
// outlive it, while the file name is its own.
SceneBuilder TemplateLibrary::SceneFrom(std::string file) {
    return [this, file = std::move(file)](World& world, Scene&) { BuildScene(world, file); };
}

} // namespace engine
