#pragma once

#include "platform/engine/scene/component.h"

#include <filesystem>
#include <string>

namespace engine {
class Scene;
}

namespace client {

/// Puts the diagnostic displays of the match scene (frame rate, realtime ping, heap collections) into every
/// match scene that loads: the template `templateFile` of `contentFolder`, made in that scene so that it goes
/// with it. The displays report to analytics for every player; their figures show to admins only. Lives with
/// the run's engagement services.
class MatchDiagnostics : public engine::Component {
public:
    std::filesystem::path contentFolder;
    std::string templateFile = "services/match_diagnostics.json";

    /// Adds the displays when a match runs in the world and the scene holds none yet; gives whether it did.
    bool AddToMatchScene();

protected:
    void OnCreate() override;
};

} // namespace client
