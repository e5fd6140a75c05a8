#pragma once

#include "client/assets/asset_base.h"
#include "client/assets/client_fields.h"
#include "client/backend/inventory.h"
#include "platform/kit/assets/map.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/abilities/character_input.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/world/collectible.h"
#include "sim/state/extra_constants.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

/// The client containers that screens and the HUD read: a hero's display data and unlock rule, an ability's icon
/// and aiming, the input buttons, teams, the constants' views, collectibles and spawned objects; the modes' own
/// containers live with the modes. View templates, sprites and clips are named by their resource paths.
namespace client {

/// A container whose own fields come from the field list of its class `Self`. Containers are made from their asset
/// through the inherited constructor, which the derived classes take over.
template <class Self, class Sim, class Base = AssetOf<Sim>>
class DescribedAsset : public Base { // NOLINT(bugprone-crtp-constructor-accessibility)
public:
    using Base::Base;
    [[nodiscard]] Sim& Settings() const { return dynamic_cast<Sim&>(this->AssetObject()); }
    void ReadClientData(const boost::json::object& client) override {
        AssetBase::ReadClientData(client);
        ReadKnownFields(static_cast<Self&>(*this), client, this->Name());
    }

protected:
    std::pair<const engine::FieldTable*, void*> ClientFields() override {
        return {&engine::FieldsOf<Self>(), static_cast<Self*>(this)};
    }
};

enum class HeroClass : std::int32_t {
    Ninja = 0,
    Hook = 1,
    Brawler = 2,
    Mage = 3,
    Surfer = 4,
    Grenadier = 5,
    Mecha = 6,
    Cannon = 7,
    Blaster = 8
};
BOOST_DESCRIBE_ENUM(HeroClass, Ninja, Hook, Brawler, Mage, Surfer, Grenadier, Mecha, Cannon, Blaster)

class CharacterDataAsset : public DescribedAsset<CharacterDataAsset, sim::CharacterData> {
public:
    struct UnlockInfo {
        std::string requiredItem; ///< The item's guid.
        std::int32_t requiredCount = 0;

        /// How many `requiredItem` the signed-in player holds, through the backend's read-only inventory; 0 before
        /// the backend has a connection.
        [[nodiscard]] std::int32_t UnlockItemCount() const;
        /// How many `requiredItem` the inventory holds; 0 when it has none.
        [[nodiscard]] std::int32_t UnlockItemCount(const Inventory::ReadOnly& inventory) const {
            return inventory.Count(requiredItem);
        }
        [[nodiscard]] std::int32_t UnlockItemCount(const Inventory& inventory) const {
            return inventory.Count(requiredItem);
        }
    };
    struct CharacterProperties {
        std::vector<std::string> traits;
        float yRotation = 0;
        std::string prettyName;
        std::string heroSubtext;
        std::string heroDescription;
        std::string heroElement;
        HeroClass heroClass = HeroClass::Ninja;
        std::string heroDifficulty;
        std::string conceptArt;
        std::string icon;
        std::int32_t unlockMedals = 0;

        /// `prettyName` unless it is empty, else the hero's asset name.
        [[nodiscard]] std::string GetPrettyName(const CharacterDataAsset& hero) const {
            return prettyName.empty() ? hero.Name() : prettyName;
        }
    };

    using DescribedAsset::DescribedAsset;

    std::string view;
    UnlockInfo unlockInfo;
    CharacterProperties uiProperties;

    /// Unlocked exactly when the inventory holds `requiredCount` of the required item; never cached.
    [[nodiscard]] bool IsUnlocked() const { return unlockInfo.UnlockItemCount() >= unlockInfo.requiredCount; }
    [[nodiscard]] bool IsUnlocked(const Inventory& inventory) const {
        return unlockInfo.UnlockItemCount(inventory) >= unlockInfo.requiredCount;
    }
};
BOOST_DESCRIBE_STRUCT(CharacterDataAsset::UnlockInfo, (), (requiredItem, requiredCount))
BOOST_DESCRIBE_STRUCT(CharacterDataAsset::CharacterProperties, (),
                      (traits, yRotation, prettyName, heroSubtext, heroDescription, heroElement, heroClass,
                       heroDifficulty, conceptArt, icon, unlockMedals))
BOOST_DESCRIBE_STRUCT(CharacterDataAsset, (), (view, unlockInfo, uiProperties))

class DoneWithCooldownAsset;

class AbilityDataAsset : public DescribedAsset<AbilityDataAsset, sim::AbilityData> {
public:
    enum class CastDirectionType : std::int32_t { ForwardOnly = 0, DirectionOnly = 1, DirectionAndMagnitude = 2 };
    struct AbilityUIProperties {
        std::string description;
        std::string damageValue;
        std::string demo;
        std::string nameOverride;
        std::string displayedCooldown; ///< GUID of the done-with-cooldown state whose cooldown screens show.
    };

    using DescribedAsset::DescribedAsset;

    std::string sprite;
    CastDirectionType castDirection = CastDirectionType::ForwardOnly;
    float defaultTapMagnitude = 0;
    AbilityUIProperties uiProperties;

    [[nodiscard]] bool CanBeAimed() const { return castDirection != CastDirectionType::ForwardOnly; }
    /// The done-with-cooldown state whose cooldown screens show; null when none is named or loaded.
    [[nodiscard]] const DoneWithCooldownAsset* DisplayedCooldown() const;
    [[nodiscard]] bool HasDynamicAimLength() const { return castDirection == CastDirectionType::DirectionAndMagnitude; }
};
BOOST_DESCRIBE_ENUM(AbilityDataAsset::CastDirectionType, ForwardOnly, DirectionOnly, DirectionAndMagnitude)
BOOST_DESCRIBE_STRUCT(AbilityDataAsset::AbilityUIProperties, (),
                      (description, damageValue, demo, nameOverride, displayedCooldown))
BOOST_DESCRIBE_STRUCT(AbilityDataAsset, (), (sprite, castDirection, defaultTapMagnitude, uiProperties))

enum class ButtonPlacement : std::int32_t { BottomRight = 0, BottomCenter = 1 };
BOOST_DESCRIBE_ENUM(ButtonPlacement, BottomRight, BottomCenter)

/// The container of an input: where its button sits, and the icon it shows.
class CharacterInputAsset : public DescribedAsset<CharacterInputAsset, sim::CharacterInput> {
public:
    using DescribedAsset::DescribedAsset;
    ButtonPlacement buttonPlacement = ButtonPlacement::BottomRight;

    /// The icon of the input's button for `character`, whose input slot holds `state`; empty for none.
    [[nodiscard]] virtual std::string SkillIcon(const sim::CharacterFields& character,
                                                const sim::Character_Input_State& state) const = 0;
};
BOOST_DESCRIBE_STRUCT(CharacterInputAsset, (), (buttonPlacement))

/// An ability's button shows the icon of the ability in the slot it drives.
class AbilityInputAsset : public CharacterInputAsset {
public:
    using CharacterInputAsset::CharacterInputAsset;
    [[nodiscard]] std::string SkillIcon(const sim::CharacterFields& character,
                                        const sim::Character_Input_State& state) const override;
};

/// The bomb's buttons show their own icon.
class BombInputAsset : public CharacterInputAsset {
public:
    using CharacterInputAsset::CharacterInputAsset;
    std::string skillIcon;
    void ReadClientData(const boost::json::object& client) override {
        CharacterInputAsset::ReadClientData(client);
        ReadKnownFields(*this, client, Name());
    }
    [[nodiscard]] std::string SkillIcon(const sim::CharacterFields&, const sim::Character_Input_State&) const override {
        return skillIcon;
    }
};
BOOST_DESCRIBE_STRUCT(BombInputAsset, (), (skillIcon))
class PlantBombAsset final : public BombInputAsset {
public:
    using BombInputAsset::BombInputAsset;
};
class DefuseBombAsset final : public BombInputAsset {
public:
    using BombInputAsset::BombInputAsset;
};

/// The container of a state of an ability's graph.
class AbilityGraphStateAsset : public AssetOf<sim::AbilityGraphState> {
public:
    using AssetOf::AssetOf;
};

/// The active state of an ability: its aiming preview and whether its animation may be cut short.
class AbilityActiveStateAsset
    : public DescribedAsset<AbilityActiveStateAsset, sim::AbilityActiveState, AbilityGraphStateAsset> {
public:
    using DescribedAsset::DescribedAsset;
    std::string abilityIndicatorView;
    std::string analyticsEventName;
    bool animationCancellable = false;
};
BOOST_DESCRIBE_STRUCT(AbilityActiveStateAsset, (), (abilityIndicatorView, analyticsEventName, animationCancellable))

/// The state that ends an ability with a cooldown; screens show its cooldown as the ability's.
class DoneWithCooldownAsset final : public AbilityGraphStateAsset {
public:
    using AbilityGraphStateAsset::AbilityGraphStateAsset;
    [[nodiscard]] sim::DoneWithCooldown& Settings() const {
        return dynamic_cast<sim::DoneWithCooldown&>(AssetObject());
    }
    /// The cooldown in seconds.
    [[nodiscard]] float CooldownInSeconds() const { return Settings().cooldownInSeconds.AsFloat(); }
};

class TeamDataAsset : public DescribedAsset<TeamDataAsset, sim::TeamData> {
public:
    using DescribedAsset::DescribedAsset;
    std::string teamName;
    glm::vec4 color{1, 1, 1, 1};
};
BOOST_DESCRIBE_STRUCT(TeamDataAsset, (), (teamName, color))

class ExtraConstantsAsset : public DescribedAsset<ExtraConstantsAsset, sim::ExtraConstants> {
public:
    using DescribedAsset::DescribedAsset;
    /// The GUID of the global constants, the same in every build.
    static constexpr const char* Guid = "2982815b-03a2-41a2-a3a8-042ef11fb9e7";

    std::string spawnEffectView;
    std::string resurrectionPointView;

    /// The resource that holds the global constants.
    static constexpr std::string_view ResourcePath = "DB/Constants";

    /// The global constants, loaded from their resource on every call; null while the database is not loaded.
    [[nodiscard]] static ExtraConstantsAsset* Instance();
};
BOOST_DESCRIBE_STRUCT(ExtraConstantsAsset, (), (spawnEffectView, resurrectionPointView))

/// A map: the kit's map with its static colliders, its display name and the authoring data of its layout. The
/// map's scene (tiles and colliders by index) stays in the client data for the match scene to read.
class MapAsset : public DescribedAsset<MapAsset, kit::Map> {
public:
    using DescribedAsset::DescribedAsset;

    std::string displayName;
    std::string theme;
    std::string ascii;    ///< GUID of the map's layout text.
    std::string mapTiles; ///< GUID of the map's tile table.
    float waypointConnectDistance = 0;

    /// The map's simulation data (its user asset), or null when it has none.
    [[nodiscard]] const sim::MapExtraData* ExtraData() const;
};
BOOST_DESCRIBE_STRUCT(MapAsset, (), (displayName, theme, ascii, mapTiles, waypointConnectDistance))

/// The container of a pick-up: its view.
class CollectibleDataAsset : public DescribedAsset<CollectibleDataAsset, sim::CollectibleData> {
public:
    using DescribedAsset::DescribedAsset;
    std::string view;
};
BOOST_DESCRIBE_STRUCT(CollectibleDataAsset, (), (view))

/// A pick-up that gives the collector an effect.
class CharacterEffectPowerupAsset final : public CollectibleDataAsset {
public:
    using CollectibleDataAsset::CollectibleDataAsset;
    [[nodiscard]] sim::CharacterEffectPowerup& Settings() const {
        return dynamic_cast<sim::CharacterEffectPowerup&>(AssetObject());
    }
};

/// The container of an ability effect.
class AbilityEffectDataAsset : public AssetOf<sim::AbilityEffectData> {
public:
    using AssetOf::AssetOf;
};

/// A spawned object's views: its own, and the effects shown where it is cast and where it is destroyed.
class SpawnObjectAsset final : public DescribedAsset<SpawnObjectAsset, sim::SpawnObject, AbilityEffectDataAsset> {
public:
    using DescribedAsset::DescribedAsset;
    std::string objectView;
    std::string syncedCastView;
    std::string syncedDestroyView;
};
BOOST_DESCRIBE_STRUCT(SpawnObjectAsset, (), (objectView, syncedCastView, syncedDestroyView))

/// Registers the containers of this file for their simulation classes, where no other container is registered.
void RegisterHeroClientData();

} // namespace client
