#pragma once

#include "platform/engine/scene/component.h"

namespace client {

/// Switches the developer console on for one-off and playtest builds, desktop runs of builds that are not
/// production builds, and accounts the server marks `canBeAdmin`; then it removes itself. Survives scene loads.
class DevConsoleEnabler : public engine::Component {
protected:
    void Start() override;
    void Update() override;
};

} // namespace client
