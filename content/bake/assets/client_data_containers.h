#pragma once

#include "content/bake/assets/authoring_container.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/world/collectible.h"
#include "sim/state/extra_constants.h"

/// The containers of heroes, pick-ups, the global constants and spawned objects, as far as they name views: each
/// copies the names (and layers) of its view templates into its simulation asset before the asset is saved.
namespace bake {

/// A hero names its view and that view's layer together, so that the two always describe the same view; without a
/// view it names the placeholder on layer 0.
class CharacterDataAsset final : public AuthoringContainer {
public:
    explicit CharacterDataAsset(std::shared_ptr<sim::CharacterData> settings)
        : AuthoringContainer(std::move(settings)) {}
    [[nodiscard]] sim::CharacterData& Settings() const { return static_cast<sim::CharacterData&>(AssetObject()); }

    std::optional<ViewTemplate> view;

    void ReadViews(const ViewLookup& views) override { view = views("view"); }
    void OnBeforeSerialize() override;
};

/// A pick-up names its view, or none at all (never the placeholder) when it has none.
class CollectibleDataAsset : public AuthoringContainer {
public:
    [[nodiscard]] sim::CollectibleData& Settings() const { return static_cast<sim::CollectibleData&>(AssetObject()); }

    std::optional<ViewTemplate> view;

    void ReadViews(const ViewLookup& views) override { view = views("view"); }
    void OnBeforeSerialize() override;

protected:
    using AuthoringContainer::AuthoringContainer;
};

/// A pick-up that gives the collector an effect.
class CharacterEffectPowerupAsset final : public CollectibleDataAsset {
public:
    explicit CharacterEffectPowerupAsset(std::shared_ptr<sim::CharacterEffectPowerup> settings)
        : CollectibleDataAsset(std::move(settings)) {}
};

/// The global constants name the spawn effect's view and the revive point's view, or none.
class ExtraConstantsAsset final : public AuthoringContainer {
public:
    explicit ExtraConstantsAsset(std::shared_ptr<sim::ExtraConstants> settings)
        : AuthoringContainer(std::move(settings)) {}
    [[nodiscard]] sim::ExtraConstants& Settings() const { return static_cast<sim::ExtraConstants&>(AssetObject()); }

    std::optional<ViewTemplate> spawnEffectView;
    std::optional<ViewTemplate> resurrectionPointView;

    void ReadViews(const ViewLookup& views) override;
    void OnBeforeSerialize() override;
};

/// The container of an ability effect.
class AbilityEffectDataAsset : public AuthoringContainer {
protected:
    using AuthoringContainer::AuthoringContainer;
};

/// A spawned object takes its view's name and layer as its own; without an object view it keeps what its asset
/// names. Only changed values are written, so saving an unchanged container leaves the asset as it was.
class SpawnObjectAsset final : public AbilityEffectDataAsset {
public:
    explicit SpawnObjectAsset(std::shared_ptr<sim::SpawnObject> settings)
        : AbilityEffectDataAsset(std::move(settings)) {}
    [[nodiscard]] sim::SpawnObject& Settings() const { return static_cast<sim::SpawnObject&>(AssetObject()); }

    std::optional<ViewTemplate> objectView;

    void ReadViews(const ViewLookup& views) override { objectView = views("objectView"); }
    void OnBeforeSerialize() override;
    /// Names the view of the spawned object, when it differs (by bytes) from the one named.
    void SetViewName(const std::string& value);
    /// Sets the spawned object's collision layer, when it differs.
    void SetCollisionLayer(std::int32_t value);
};

} // namespace bake
