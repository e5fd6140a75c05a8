#include "sim/game/asset_validation.h"

#include "sim/behaviours/caster.h"
#include "sim/game/abilities/ability_effect.h"
#include "sim/game/abilities/graph_transition.h"
#include "sim/game/minds/scripted_bots.h"
#include "sim/game/rules/game_rules_data.h"

namespace sim {
namespace {

/// Makes a registry active for the links that the checks follow, and gives the previous one back.
class ActiveDuring {
public:
    explicit ActiveDuring(const kit::AssetRegistry& registry) : previous_(kit::AssetRegistry::Active()) {
        // Activation only records where look-ups go; the checks read the registry and change nothing in it.
        const_cast<kit::AssetRegistry&>(registry).Activate();
    }
    ~ActiveDuring() {
        if (previous_ != nullptr) previous_->Activate();
    }
    ActiveDuring(const ActiveDuring&) = delete;
    ActiveDuring& operator=(const ActiveDuring&) = delete;

private:
    kit::AssetRegistry* previous_;
};

void Validate(const kit::Asset& asset) {
    if (const auto* mode = dynamic_cast<const GameRulesData*>(&asset)) mode->Validate();
    if (const auto* bot = dynamic_cast<const ScriptedBot*>(&asset)) bot->Validate();
    if (const auto* map = dynamic_cast<const MapExtraData*>(&asset)) map->Validate();
    if (const auto* effect = dynamic_cast<const AbilityEffectData*>(&asset)) effect->Validate();
    if (const auto* guard = dynamic_cast<const AbilityGraphTransition*>(&asset)) guard->Validate();
    if (const auto* callback = dynamic_cast<const Callback*>(&asset)) callback->Validate();
}

} // namespace

void ValidateAssets(const kit::AssetRegistry& registry) {
    const ActiveDuring active(registry);
    for (std::size_t id = 1; id <= registry.Count(); ++id)
        if (const kit::Asset* asset = registry.ById(static_cast<std::int32_t>(id))) Validate(*asset);
}

} // namespace sim
