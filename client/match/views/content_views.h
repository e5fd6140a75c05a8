#pragma once

#include <filesystem>

namespace engine {
class TemplateLibrary;
}
namespace kit {
class AssetRegistry;
}

namespace client {

/// Gives every view the baked content names (behaviours' looks, pending respawns, resurrection points) its
/// client side, made from the template of the same name in the content folder, unless it has one already.
void RegisterContentViews(kit::AssetRegistry& registry, const std::filesystem::path& folder);
/// The templates of the content folder that the views were registered from (the asset database's folder before
/// that), for views that make further templates of their own, such as effects.
engine::TemplateLibrary& ContentTemplates();

} // namespace client
