/*
 * Gathers the registrations of the four screen families behind one call, and loads the authored
 * animator controllers from the content folder.
 */
#include "client/meta/meta_types.h"

#include "client/meta/progression/screen_templates.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/controller.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/scene/object.h"

#include <utility>

namespace client {

void RegisterMetaTypes() {
    static bool registered = false;
    // The flag is set before the work starts, so a second call returns at once and no family is
    // registered twice.
    if (std::exchange(registered, true)) return;
    RegisterProgressionTypes();
    RegisterSocialTypes();
    RegisterOnboardingTypes();
    RegisterHeroTypes();
}

void RegisterMetaAnimators(const std::filesystem::path& contentFolder) {
    ScreenTemplates::SetFolder(contentFolder);
    engine::TemplateLibrary library(contentFolder);
    const std::filesystem::path folder = contentFolder / "meta" / "animators";
    // A missing folder makes the iterator throw. For "meta_card_bob.json" the document read is
    // "meta/animators/meta_card_bob.json" and the controller's name is "meta_card_bob".
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = "meta/animators/" + entry.path().filename().string();
        engine::AnimatorControllers::Add(
            entry.path().stem().string(),
            std::make_shared<engine::Controller>(engine::ReadRecord<engine::Controller>(library.Document(file), file)));
    }
}

} // namespace client
