#include "sim/content/content_validation.h"

#include "sim/content/baked_content.h"
#include "sim/content/content_error.h"
#include "sim/game/abilities/ability_effect.h"
#include "sim/game/abilities/graph_transition.h"
#include "sim/game/minds/scripted_bots.h"
#include "sim/game/rules/game_rules_data.h"

namespace sim {

namespace {

void ValidateOne(const kit::Asset& asset) {
    if (const auto* rules = dynamic_cast<const GameRulesData*>(&asset)) rules->Validate();
    if (const auto* map = dynamic_cast<const MapExtraData*>(&asset)) map->Validate();
    if (const auto* bot = dynamic_cast<const ScriptedBot*>(&asset)) bot->Validate();
    if (const auto* effect = dynamic_cast<const AbilityEffectData*>(&asset)) effect->Validate();
    if (const auto* transition = dynamic_cast<const AbilityGraphTransition*>(&asset)) transition->Validate();
}

} // namespace

void ValidateContent(const BakedContent& content, const std::string& file) {
    // The checks resolve links through the active registry: this content's, for the time of the check.
    kit::AssetRegistry* previous = kit::AssetRegistry::Active();
    content.Registry().Activate();
    try {
        for (const auto& asset : content.Assets()) {
            try {
                ValidateOne(*asset);
            } catch (const std::exception& error) {
                throw ContentError(file, "/" + asset->Guid(), error.what());
            }
        }
    } catch (...) {
        if (previous != nullptr) previous->Activate();
        throw;
    }
    if (previous != nullptr) previous->Activate();
}

} // namespace sim
