#include "client/meta/onboarding/tutorial_match_overlay.h"

#include "client/assets/asset_db.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/scene.h"
#include "platform/engine/world.h"

#include <exception>

namespace client {

kit::Subscription& TutorialMatchOverlay::Pending() {
    static kit::Subscription pending;
    return pending;
}

void TutorialMatchOverlay::OnNextMatch(engine::World& world, std::string templateFile) {
    Pending() = world.SceneLoaded().Subscribe([into = &world, file = std::move(templateFile)](engine::Scene* scene) {
        // Only the first scene after the start counts: a match that never loaded leaves nothing behind. The
        // handler's own captures go with its subscription, so they are copied out first.
        const bool match = scene && scene->Name() == "Match";
        engine::World& target = *into;
        const std::string chosen = file; // NOLINT(performance-unnecessary-copy-initialization): outlives Reset.
        Pending().Reset();
        if (!match) return;
        try {
            engine::TemplateLibrary(AssetDB::ContentFolder()).Instantiate(target, chosen);
        } catch (...) {
            engine::Logger::Exception("The match overlay " + chosen + " could not be built", std::current_exception());
        }
    });
}

} // namespace client
