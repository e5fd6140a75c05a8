/*
 * Looks up the configured mode asset and the configuration's extra data as a requested type,
 * giving null when either is absent or of a different type.
 */
#pragma once

#include "sim/state/frame.h"

namespace sim::Rules {

template <class T>
T* Configured() {
    const auto* config = F().RuntimeConfig();
    if (config == nullptr || !config->GameRules.Guid || kit::AssetRegistry::Active() == nullptr) return nullptr;
    return dynamic_cast<T*>(kit::AssetRegistry::Active()->ByGuid(*config->GameRules.Guid));
}

template <class T>
T* ExtraData() {
    const auto* config = F().RuntimeConfig();
    return config == nullptr ? nullptr : dynamic_cast<T*>(config->gameRulesExtraData.get());
}

} // namespace sim::Rules
