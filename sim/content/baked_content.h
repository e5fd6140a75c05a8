#pragma once

#include "platform/kit/assets/asset_registry.h"

#include <boost/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The baked content of the game: one JSON file, `assets.json`, in a content folder. Each asset is one entry
/// {"class", "guid", "name", "fields", "client"?} in ascending GUID order (bytes, never a locale), and its id is
/// its position in that order plus one, so every peer that loads the same folder gives every asset the same id.
/// Fields hold booleans, whole numbers, names of enumerators, GUID texts of linked assets and fixed-point values as
/// their raw integers: loading involves no floating point. `client` is the client container's own data, which the
/// simulation ignores.
namespace sim {

/// The name of the baked file inside a content folder.
inline constexpr std::string_view BakedAssetsFile = "assets.json";

/// One asset to write, with its client data.
struct ContentEntry {
    std::shared_ptr<kit::Asset> asset;
    std::optional<boost::json::object> client;
};

/// How a load treats assets whose GUID cannot name them.
struct BakedLoadOptions {
    /// Unset: an invalid or repeated GUID is a kit::FieldError. Set: such assets are left out and this receives one
    /// line for each invalid GUID and one for each group of assets that share a GUID (none of which is loaded).
    std::function<void(const std::string& error)> leaveOut;
};

/// A content folder, loaded.
class BakedContent {
public:
    BakedContent();
    BakedContent(BakedContent&&) noexcept;
    BakedContent& operator=(BakedContent&&) noexcept;
    ~BakedContent();

    /// The registry holding every asset by id (1..N in GUID order); not activated.
    [[nodiscard]] kit::AssetRegistry& Registry() const { return *registry_; }
    /// Every asset in id order.
    [[nodiscard]] const std::vector<std::shared_ptr<kit::Asset>>& Assets() const { return assets_; }
    /// The asset with this GUID, or null.
    [[nodiscard]] kit::Asset* Find(std::string_view guid) const;
    /// The asset with this GUID as a T, or null when there is none or it is another class.
    template <class T>
    [[nodiscard]] T* Find(std::string_view guid) const {
        return dynamic_cast<T*>(Find(guid));
    }
    /// Every asset that is a T, in id order.
    template <class T>
    [[nodiscard]] std::vector<T*> AllOf() const {
        std::vector<T*> found;
        for (const auto& asset : assets_)
            if (auto* typed = dynamic_cast<T*>(asset.get())) found.push_back(typed);
        return found;
    }
    /// The client data of the asset with this GUID, or null when it has none.
    [[nodiscard]] const boost::json::object* ClientData(std::string_view guid) const;

private:
    friend BakedContent ParseBakedContent(std::string_view text, const std::string& file,
                                          const BakedLoadOptions& options);
    std::unique_ptr<kit::AssetRegistry> registry_;
    std::vector<std::shared_ptr<kit::Asset>> assets_;
    std::map<std::string, boost::json::object, std::less<>> client_;
};

/// Loads `dir`/assets.json: makes every asset, gives ids in GUID order, reads the fields and checks the assets as
/// the simulation needs them. Throws kit::FieldError (file, place, reason) for a missing or damaged file, an unknown
/// class, an invalid or repeated GUID, a bad field, or an asset that the simulation refuses.
[[nodiscard]] BakedContent LoadBakedContent(const std::filesystem::path& dir);

/// `LoadBakedContent` of baked text already in memory; `file` names it in errors.
[[nodiscard]] BakedContent ParseBakedContent(std::string_view text, const std::string& file,
                                             const BakedLoadOptions& options = {});
/// `LoadBakedContent` with options.
[[nodiscard]] BakedContent LoadBakedContent(const std::filesystem::path& dir, const BakedLoadOptions& options);

/// Whether a GUID can name an asset: not empty, not blank, not the all-zero GUID and ASCII only.
[[nodiscard]] bool IsValidGuid(std::string_view guid);

/// Orders entries by GUID bytes, the order that gives ids: the entry at position i gets id i + 1.
void SortByGuid(std::vector<ContentEntry>& entries);

/// The baked text of the entries (sorted first): the same entries always give the same bytes. Shapes name their
/// polygons by the id rule above, so the entries must be the whole content. Throws std::invalid_argument for an
/// asset of no content class or a repeated GUID.
[[nodiscard]] std::string WriteBakedText(std::vector<ContentEntry> entries);

/// Writes the baked text to `dir`/assets.json, leaving an unchanged file alone; throws std::runtime_error when it
/// cannot be written.
void WriteBakedContent(const std::filesystem::path& dir, std::vector<ContentEntry> entries);

} // namespace sim
