/*
 * Builds the client's asset table from the baked content and serves lookups by id, GUID and
 * resource path. Registrations made beforehand (folder, factories, handlers, override source) sit
 * in one locked registry, while a load fills a separate State that is published only once its
 * containers are complete. Overrides need that published State, so they follow it, and the loaded
 * notifications come after them. Lookups return raw pointers into the State, which lives as long
 * as the database or a registry handle holds it.
 */
#include "client/assets/asset_db.h"

#include "client/assets/behavior_client_data.h"
#include "client/assets/bot_names.h"
#include "client/assets/hero_client_data.h"
#include "client/assets/static_collider_baked_data_asset.h"
#include "client/backend/remote_config_store.h"
#include "platform/engine/platform/logger.h"
#include "platform/kit/ascii_case.h"
#include "platform/kit/fields/field_context.h"
#include "platform/kit/log.h"
#include "sim/content/asset_classes.h"
#include "sim/content/entity_view.h"
#include "sim/content/entity_views_list.h"

#include <algorithm>
#include <charconv>

namespace client {

namespace {

struct Registry {
    // Guards the registrations below, not the loaded State. It is not recursive, so factories,
    // handlers and override sources are copied out and called after it is released.
    std::mutex lock;
    std::filesystem::path folder;
    std::map<std::string, AssetDB::ContainerFactory, std::less<>> factories;
    // Held by shared_ptr so that a handle can find its own entry by identity, since std::function
    // objects cannot be compared with each other.
    std::vector<std::shared_ptr<AssetDB::LoadHandler>> handlers;
    std::function<std::optional<std::map<std::string, std::string>>()> overrides;
};

Registry& Shared() {
    // Built on first use, so registrations made during static initialisation of other parts find
    // it ready.
    static Registry registry;
    return registry;
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // The error_code overload does not throw: where the link cannot be read, the working directory
    // stands in for the program's folder.
    return error ? std::filesystem::current_path() : exe.parent_path();
}

std::optional<std::map<std::string, std::string>> RemoteOverrides() {
    // None means "not initialised" and is reported by the caller; an empty map is a valid answer
    // that changes nothing.
    if (!RemoteConfigStore::InstanceInitialized()) return std::nullopt;
    const auto data = RemoteConfigStore::Instance()->GetData();
    if (data == nullptr) return std::nullopt;
    return data->assetOverrides.data;
}

// Returns at least one part, so callers may use front() unchecked: "a.b" gives {"a", "b"}, "a."
// gives {"a", ""} and "" gives {""}.
std::vector<std::string> Split(const std::string& key) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto dot = key.find('.', start);
        parts.push_back(key.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

/// The value text as the authored form of a field of `type`: booleans in any case, everything else as written.
boost::json::value AuthoredValue(const sim::FieldType& type, const std::string& text) {
    if (type.kind != sim::FieldKind::Bool) return boost::json::value(text);
    // "TRUE" becomes the JSON string "true", not a JSON boolean; the field's own reader turns the
    // text into a value.
    return boost::json::value(kit::AsciiLowercase(text));
}

} // namespace

void AssetDB::SetContentFolder(std::filesystem::path folder) {
    std::lock_guard guard(Shared().lock);
    Shared().folder = std::move(folder);
}

std::filesystem::path AssetDB::ContentFolder() {
    std::lock_guard guard(Shared().lock);
    return Shared().folder.empty() ? ProgramFolder() / ".." / "content" : Shared().folder;
}

void AssetDB::RegisterContainer(std::string className, ContainerFactory factory) {
    std::lock_guard guard(Shared().lock);
    Shared().factories[std::move(className)] = std::move(factory);
}

void AssetDB::RegisterDefaultContainer(std::string className, ContainerFactory factory) {
    std::lock_guard guard(Shared().lock);
    if (Shared().factories.contains(className)) return;
    Shared().factories.emplace(std::move(className), std::move(factory));
}

std::shared_ptr<void> AssetDB::OnAssetLoad(LoadHandler handler) {
    auto shared = std::make_shared<LoadHandler>(std::move(handler));
    {
        std::lock_guard guard(Shared().lock);
        Shared().handlers.push_back(shared);
    }
    // The handle holds a null pointer, yet shared_ptr still runs its deleter when the last copy
    // goes. Test it by use_count, not as a bool, and keep it for as long as the handler should
    // stay registered. The weak reference leaves ownership of the handler with the list and with
    // any load that is currently running it.
    return std::shared_ptr<void>(nullptr, [weak = std::weak_ptr<LoadHandler>(shared)](void*) {
        std::lock_guard guard(Shared().lock);
        auto& handlers = Shared().handlers;
        handlers.erase(
            std::remove_if(handlers.begin(), handlers.end(), [&](const auto& entry) { return entry == weak.lock(); }),
            handlers.end());
    });
}

void AssetDB::SetOverrideSource(std::function<std::optional<std::map<std::string, std::string>>()> source) {
    std::lock_guard guard(Shared().lock);
    Shared().overrides = std::move(source);
}

void AssetDB::Init(bool force) {
    if (loaded_ != nullptr && !force) {
        // Overrides are written over the current values and nothing restores the baked ones, so a
        // field whose override has since vanished keeps its last value until a forced load.
        OverrideFieldsFromRemoteConfig();
        return;
    }
    // The old State goes before the new one is built, so when Load throws before publishing, the
    // database stays unloaded.
    if (loaded_ != nullptr) Dispose();
    Load();
}

void AssetDB::Load() {
    auto state = std::make_shared<State>();
    sim::BakedLoadOptions options;
    options.leaveOut = [](const std::string& error) { engine::Logger::Error(error); };
    state->content = sim::LoadBakedContent(ContentFolder(), options);
    // The containers of the assets that every client part reads; other parts may have registered their own.
    RegisterHeroClientData();
    // These calls come before the copy below, so that this load already sees their factories, and
    // outside the lock, which registration takes itself.
    RegisterBehaviorClientData();
    RegisterBotNames();
    RegisterStaticColliderBakedData();
    std::map<std::string, ContainerFactory, std::less<>> factories;
    std::vector<std::shared_ptr<LoadHandler>> handlers;
    {
        std::lock_guard guard(Shared().lock);
        factories = Shared().factories;
        handlers = Shared().handlers;
    }
    // The loaded assets come in GUID byte order, so the container of the asset with id i goes to slot i.
    state->byIndex.assign(state->content.Assets().size() + 1, nullptr);
    for (const auto& asset : state->content.Assets()) {
        const sim::AssetClass* assetClass = sim::ClassOf(*asset);
        std::unique_ptr<AssetBase> container;
        if (assetClass != nullptr)
            if (auto found = factories.find(assetClass->name); found != factories.end())
                container = found->second(asset);
        // Covers an asset without a known class, a class without a factory and a factory that
        // returned null, so each asset ends up with a container.
        if (container == nullptr) container = std::make_unique<AssetBase>(asset);
        const auto* client = state->content.ClientData(asset->Guid());
        try {
            // An asset without client data is read from an empty object, so ReadClientData runs
            // for every container. If it throws, the container is still entered in the tables.
            container->ReadClientData(client != nullptr ? *client : boost::json::object());
        } catch (const std::exception& error) {
            engine::Logger::Error("Asset '" + asset->Name() + "' has bad client data: " + error.what());
        }
        state->byIndex[static_cast<std::size_t>(asset->Id())] = container.get();
        state->byGuid[asset->Guid()] = container.get();
        state->containers.push_back(std::move(container));
    }
    LoadViewList(*state);
    if (!handlers.empty()) {
        std::vector<AssetBase*> list;
        for (const auto& container : state->containers) list.push_back(container.get());
        // `loaded_` is still null here, so a handler must work from the list it is given:
        // FindAsset would return null. An exception from a handler leaves Load before anything is
        // published.
        for (const auto& handler : handlers) (*handler)(list);
    }
    // Must precede the overrides, which do nothing while `loaded_` is null.
    loaded_ = std::move(state);
    OverrideFieldsFromRemoteConfig();
    for (AssetBase* container : loaded_->byIndex) {
        if (container == nullptr) continue;
        // Caught for each container, so that one failure does not keep the notification from the
        // rest. By now the overrides are in place, so Loaded() can derive values from the final
        // fields.
        try {
            container->Loaded();
        } catch (const std::exception& error) {
            kit::Log::Error("Exception in the loaded notification of '" + container->Name() + "': " + error.what());
        }
    }
    loaded_->content.Registry().Activate();
    engine::Logger::Info(kit::Format("Asset database loaded ({0} assets)", loaded_->containers.size()));
}

void AssetDB::LoadViewList(State& state) {
    // Works on the State passed in because `loaded_` is not set yet. A std::invalid_argument costs
    // only the remaining templates; the load goes on without them.
    try {
        auto list = sim::EntityViewsListAsset::Load(ContentFolder());
        if (!list) return;
        for (const auto& item : list->entries) {
            if (!item.root) continue;
            // The content holds an asset for every view it names, so that a match without a client gives the views
            // the same ids; the list gives each its template.
            if (state.content.Find<sim::EntityView>(item.Path) == nullptr) {
                engine::Logger::Error("The view list names " + item.Path + ", which the content lacks");
                continue;
            }
            state.viewRoots[item.Path] = *item.root;
        }
    } catch (const std::invalid_argument& error) {
        engine::Logger::Error(std::string("The entity view list cannot be read: ") + error.what());
    }
}

std::optional<std::string> AssetDB::EntityViewRoot(std::string_view path) {
    if (loaded_ == nullptr) return std::nullopt;
    const auto found = loaded_->viewRoots.find(path);
    return found == loaded_->viewRoots.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void AssetDB::Dispose() {
    if (loaded_ == nullptr) return;
    for (AssetBase* container : loaded_->byIndex)
        if (container != nullptr) container->Disposed();
    // Gives up only the database's own reference. Handles from Registry() may keep the State and
    // its containers alive after Disposed() has been called on them.
    loaded_.reset();
    engine::Logger::Info("Asset database disposed");
}

std::shared_ptr<kit::AssetRegistry> AssetDB::Registry() {
    if (loaded_ == nullptr) return nullptr;
    // The aliasing constructor points at the registry but shares ownership of the whole State, so
    // the content behind the registry cannot go away first.
    return std::shared_ptr<kit::AssetRegistry>(loaded_, &loaded_->content.Registry());
}

std::vector<AssetBase*> AssetDB::All() {
    return loaded_ != nullptr ? loaded_->byIndex : std::vector<AssetBase*>();
}

AssetBase* AssetDB::LoadResource(std::string_view path) {
    // The length test comes before the separator is indexed: "DB" and "DB/" are both too short,
    // and "DBX/a" fails on the separator.
    if (loaded_ == nullptr || !path.starts_with(ResourceFolder) || path.size() <= ResourceFolder.size() + 1 ||
        path[ResourceFolder.size()] != '/')
        return nullptr;
    const std::string_view name = path.substr(ResourceFolder.size() + 1);
    AssetBase* found = nullptr;
    for (AssetBase* container : loaded_->byIndex) {
        if (container == nullptr || container->Name() != name) continue;
        // The scan goes on after a first match just to detect a second one, which makes the name
        // ambiguous.
        if (found != nullptr) return nullptr;
        found = container;
    }
    return found;
}

AssetBase* AssetDB::FindAsset(std::string_view guid) {
    if (loaded_ == nullptr || guid.empty()) return nullptr;
    auto found = loaded_->byGuid.find(guid);
    return found == loaded_->byGuid.end() ? nullptr : found->second;
}

AssetBase* AssetDB::FindAsset(std::int32_t id) {
    // Tests the sign before the cast to an unsigned type. With three assets, ids 1 to 3 pass while
    // 0, -1 and 4 give null.
    if (loaded_ == nullptr || id <= 0 || static_cast<std::size_t>(id) >= loaded_->byIndex.size()) return nullptr;
    return loaded_->byIndex[static_cast<std::size_t>(id)];
}

void AssetDB::OverrideFieldsFromRemoteConfig() {
    std::function<std::optional<std::map<std::string, std::string>>()> source;
    {
        std::lock_guard guard(Shared().lock);
        source = Shared().overrides;
    }
    // Runs without the lock, so a source may itself call the registration functions.
    const auto overrides = source ? source() : RemoteOverrides();
    if (!overrides) {
        engine::Logger::Info("No asset database overrides found: remote configuration is not initialised");
        return;
    }
    ApplyOverrides(*overrides);
}

void AssetDB::ApplyOverrides(const std::map<std::string, std::string>& overrides) {
    if (loaded_ == nullptr) return;
    // A name used by two assets is ambiguous: it stays in the index as null.
    std::map<std::string, AssetBase*, std::less<>> byName;
    for (const auto& [guid, container] : loaded_->byGuid) {
        auto [at, added] = byName.emplace(container->Name(), container);
        // The entry is kept as null rather than erased; otherwise a third asset of the same name
        // would be added as if it were unique.
        if (!added) at->second = nullptr;
    }
    for (const auto& [key, value] : overrides) {
        // "Constants.levels.2.reward" splits into the designator "Constants" and the path
        // {"levels", "2", "reward"}. A key with no dot leaves the path empty, which SetValue
        // refuses.
        auto path = Split(key);
        const std::string designator = path.front();
        path.erase(path.begin());
        AssetBase* target = nullptr;
        // Names win over GUIDs, and an ambiguous name is skipped without trying it as a GUID.
        if (auto named = byName.find(designator); named != byName.end()) {
            if (named->second == nullptr) {
                engine::Logger::Error(kit::Format(
                    "More than one asset uses the name {0} so overrides will need to use guid", designator));
                continue;
            }
            target = named->second;
        } else if (auto* byGuid = FindAsset(std::string_view(designator))) {
            target = byGuid;
        } else {
            engine::Logger::Warn("Couldn't find asset for " + designator);
            continue;
        }
        SetValue(*target, path, value);
    }
}

bool AssetDB::SetValue(AssetBase& container, const std::vector<std::string>& path, const std::string& value) {
    if (path.empty()) {
        engine::Logger::Warn("The override of " + container.Name() + " names no field");
        return false;
    }
    try {
        // "Settings" leads into the simulation asset, as in the container's own fields.
        if (path.front() == "Settings") {
            const sim::AssetClass* assetClass = sim::ClassOf(container.AssetObject());
            if (assetClass == nullptr) return false;
            sim::ReadContext context("override of " + container.Name(), sim::ContentForm::Authored);
            // Drops the "Settings" part: {"Settings", "speed"} looks up {"speed"} in the
            // simulation asset's class fields. The read then writes straight into the shared
            // simulation asset, not into the container.
            const std::vector<std::string> rest(path.begin() + 1, path.end());
            auto [at, type] =
                sim::LocateField(assetClass->object(container.AssetObject()), *assetClass->fields, rest, context);
            type->read(at, AuthoredValue(*type, value), context);
            return true;
        }
        if (container.SetClientField(path, value)) return true;
    } catch (const kit::FieldError& error) {
        engine::Logger::Warn(error.Reason());
    } catch (const std::exception& error) {
        engine::Logger::Warn(error.what());
    }
    return false;
}

void AssetDB::RemapDatabase(const std::vector<const kit::Asset*>& assets) {
    if (loaded_ == nullptr) return;
    // The position in the list sets the new id: {A, null, B} puts A in slot 1, leaves slot 2 empty
    // and puts B in slot 3. Containers and the GUID table are untouched, so an asset left out of
    // the list can still be found by GUID.
    std::vector<AssetBase*> byIndex(assets.size() + 1, nullptr);
    for (std::size_t i = 0; i < assets.size(); ++i)
        if (assets[i] != nullptr) byIndex[i + 1] = FindAsset(std::string_view(assets[i]->Guid()));
#if !SKIRLANE_PRODUCTION
    for (std::size_t i = 1; i < byIndex.size(); ++i)
        if (byIndex[i] == nullptr) kit::Log::Error(kit::Format("Asset with id {0} could not be remapped", i));
#endif
    // Swapped in only after the loop, though FindAsset by GUID does not read this table. From here
    // on, lookups by id, All() and LoadResource follow the new order.
    loaded_->byIndex = std::move(byIndex);
}

} // namespace client
