#pragma once

#include "client/assets/asset_base.h"
#include "sim/content/baked_content.h"
#include "sim/state/asset_ref.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// The client's registry of every authored asset, loaded once per run from the baked content folder. Each asset
/// gets a client container and the id that every peer gives it (its place in GUID byte order, from 1); the
/// simulation assets go to the kit's registry, which is made active. Remote configuration may override single
/// fields of single assets by name or GUID and a path of fields and indexes.
class AssetDB {
public:
    /// Makes the container of a simulation asset of one class, or null to use the plain container.
    using ContainerFactory = std::function<std::unique_ptr<AssetBase>(std::shared_ptr<kit::Asset> asset)>;
    /// Sees every container the loader made, before the overrides and the loaded notifications. The ids are the
    /// content's, which every peer and the simulation alone give alike, so the list is for reading.
    using LoadHandler = std::function<void(std::vector<AssetBase*>& containers)>;

    /// The baked content folder that `Init` loads: the program's --content, else "<exe dir>/../content".
    static void SetContentFolder(std::filesystem::path folder);
    [[nodiscard]] static std::filesystem::path ContentFolder();
    /// Containers for simulation class `className` ("CharacterData") come from `factory`; later calls replace
    /// earlier ones.
    static void RegisterContainer(std::string className, ContainerFactory factory);
    /// As `RegisterContainer`, unless class `className` already has a container.
    static void RegisterDefaultContainer(std::string className, ContainerFactory factory);
    /// As `RegisterDefaultContainer`, with containers of type `Container` made from the simulation asset.
    template <class Container>
    static void RegisterDefaultContainerOf(std::string className) {
        RegisterDefaultContainer(std::move(className),
                                 [](std::shared_ptr<kit::Asset> asset) -> std::unique_ptr<AssetBase> {
                                     return std::make_unique<Container>(std::move(asset));
                                 });
    }
    /// Adds a handler of `OnAssetLoad`; the returned object removes it when destroyed.
    [[nodiscard]] static std::shared_ptr<void> OnAssetLoad(LoadHandler handler);

    /// Loads the database when it is not loaded or `force`; otherwise only applies the remote configuration's
    /// overrides again. Throws kit::FieldError when the content folder cannot be loaded.
    static void Init(bool force = false);
    /// Notifies every container, empties the database and ends the kit registry.
    static void Dispose();
    [[nodiscard]] static bool Loaded() { return loaded_ != nullptr; }
    /// The loaded content, whose registry is the active one; null while unloaded. Valid until `Dispose`.
    [[nodiscard]] static const sim::BakedContent* Content() { return loaded_ != nullptr ? &loaded_->content : nullptr; }
    /// The loaded content's registry, which keeps that content alive: a match that holds it reads the content it
    /// started with after the database is loaded anew or disposed. Null while unloaded.
    [[nodiscard]] static std::shared_ptr<kit::AssetRegistry> Registry();

    /// Slot i holds the container with id i; slot 0 is empty. Empty while unloaded.
    [[nodiscard]] static std::vector<AssetBase*> All();
    /// Every container that is a T, in id order.
    template <class T>
    [[nodiscard]] static std::vector<T*> AllOf() {
        std::vector<T*> found;
        for (AssetBase* container : All())
            if (auto* typed = dynamic_cast<T*>(container)) found.push_back(typed);
        return found;
    }
    /// The folder of resource paths that name the database's assets.
    static constexpr std::string_view ResourceFolder = "DB";
    /// The container that a resource path names: the folder, "/" and an asset's name, such as "DB/Constants". Null
    /// while unloaded, for another folder, and for a name that no asset or more than one has. Never throws.
    [[nodiscard]] static AssetBase* LoadResource(std::string_view path);
    /// By GUID (empty or unknown: null) and by id (0, negative or beyond the last: null). Never throws.
    [[nodiscard]] static AssetBase* FindAsset(std::string_view guid);
    [[nodiscard]] static AssetBase* FindAsset(std::int32_t id);
    template <class T>
    [[nodiscard]] static T* FindAsset(std::string_view guid) {
        return dynamic_cast<T*>(FindAsset(guid));
    }
    template <class T>
    [[nodiscard]] static T* FindAsset(std::int32_t id) {
        return dynamic_cast<T*>(FindAsset(id));
    }
    /// By simulation asset (its id); null for none, an unloaded asset or a container of another type.
    template <class T>
    [[nodiscard]] static T* FindAsset(const kit::Asset* asset) {
        return asset != nullptr ? FindAsset<T>(asset->Id()) : nullptr;
    }
    /// The container of a simulation asset (by its id); null for none.
    template <class T>
    [[nodiscard]] static T* ClientData(const kit::Asset* asset) {
        return FindAsset<T>(asset);
    }
    template <class T, class X>
    [[nodiscard]] static T* ClientData(const sim::Link<X>& link) {
        return link.Guid ? FindAsset<T>(std::string_view(*link.Guid)) : nullptr;
    }
    template <class T, class X>
    [[nodiscard]] static T* ClientData(sim::AssetRef<X> ref) {
        return FindAsset<T>(ref._id);
    }

    /// The template file (relative to the content folder) of the entity view with this path, from the content's
    /// entity view list; none while unloaded, without a list, or for a view without a template.
    [[nodiscard]] static std::optional<std::string> EntityViewRoot(std::string_view path);

    /// Applies the remote configuration's asset overrides; logs and skips when it is not initialised.
    static void OverrideFieldsFromRemoteConfig();
    /// Applies `overrides` (key "designator.field.index.field" -> value text) in key order. A bad override is
    /// logged as a warning and skipped; the others still apply.
    static void ApplyOverrides(const std::map<std::string, std::string>& overrides);

    /// Rebuilds the id table from simulation assets given in id order (a stored replay's list), each container
    /// found by GUID; an asset whose GUID is not loaded leaves its slot empty.
    static void RemapDatabase(const std::vector<const kit::Asset*>& assets);

    /// Where the overrides come from; the remote configuration store unless a test or tool sets another.
    /// Unset or returning none: the configuration is not initialised.
    static void SetOverrideSource(std::function<std::optional<std::map<std::string, std::string>>()> source);

private:
    struct State {
        sim::BakedContent content;
        std::vector<std::unique_ptr<AssetBase>> containers;
        std::vector<AssetBase*> byIndex;
        std::map<std::string, AssetBase*, std::less<>> byGuid;
        std::map<std::string, std::string, std::less<>> viewRoots; ///< The entity view list's templates by path.
    };
    static void Load();
    static void LoadViewList(State& state);
    static bool SetValue(AssetBase& container, const std::vector<std::string>& path, const std::string& value);

    static inline std::shared_ptr<State> loaded_;
};

} // namespace client
