#pragma once

#include "platform/kit/events/handler_list.h"

#include <string>

namespace engine {
class World;
}

namespace client {

/// Lays an authored template over the next match that an onboarding step starts: the objectives of a tutorial
/// match, the exit message of a try match. The template is built from the baked content once the match scene
/// has loaded; a scene other than the match, or a later call, drops the pending one.
class TutorialMatchOverlay {
public:
    /// Builds `templateFile` (a path under the baked content) into the next "Match" scene of `world`.
    static void OnNextMatch(engine::World& world, std::string templateFile);

private:
    static kit::Subscription& Pending();
};

} // namespace client
