#pragma once

#include "client/modes/rules/game_rules_data_asset.h"

#include <boost/json/value.hpp>

#include <filesystem>
#include <memory>
#include <vector>

namespace kit {
class AssetRegistry;
}

namespace client {

/// The mode containers of the run: one per mode asset of the registry, filled from the authored client
/// settings of its class and installed as the presentation of that mode class. They live until `Clear`.
class ModeContainers {
public:
    /// Builds a container for every mode asset of `registry`; `settings` maps a mode class name to its client
    /// settings (HUD templates, rewards, palette, waits). An asset already holding its container keeps it; one
    /// loaded anew under the same GUID gets a new container.
    static void Install(const kit::AssetRegistry& registry, const boost::json::value& settings);
    /// The container of a mode asset, or null.
    static GameRulesDataAsset* For(const kit::Asset* rules);
    /// Removes every container and its presentation.
    static void Clear();
    /// A container of the mode class of `rules`, filled from `settings`; null for an unknown class.
    static std::unique_ptr<GameRulesDataAsset> Make(const std::shared_ptr<kit::Asset>& rules,
                                                    const boost::json::value& settings);
    /// The authored client settings of the modes, keyed by mode class; null when the file is missing or bad.
    static boost::json::value ReadSettingsFile(const std::filesystem::path& file);
    /// Lets the asset database make the mode containers of baked content, from their client data.
    static void RegisterWithAssetDB();
};

} // namespace client
