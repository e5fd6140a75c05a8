/*
 * Builds objects from template files in one shared folder. A failure is logged and becomes a null
 * result, which lets a caller fall back to something else, as the victory road does with its
 * common card. InstantiateOnCanvas only chooses the parent and leaves the rest to Instantiate.
 */
#include "client/meta/progression/screen_templates.h"

#include "client/flow/menu/popup_dialog.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <exception>
#include <string>

namespace client {

std::filesystem::path& ScreenTemplates::Folder() {
    // Created on first use, so the folder can be set at any point of start-up without depending on
    // the order of static initialisation.
    static std::filesystem::path folder;
    return folder;
}

engine::Object* ScreenTemplates::Instantiate(engine::World& world, std::string_view file, engine::Object* parent) {
    if (Folder().empty()) {
        engine::Logger::Error("No template folder is set, so " + std::string(file) + " cannot be built");
        return nullptr;
    }
    try {
        engine::Object& made = engine::TemplateLibrary(Folder()).Instantiate(world, file, parent);
        made.SetActive(true);
        return &made;
    } catch (...) {
        engine::Logger::Exception("The template " + std::string(file) + " could not be built",
                                  std::current_exception());
        return nullptr;
    }
}

engine::Object* ScreenTemplates::InstantiateOnCanvas(engine::World& world, std::string_view file) {
    MainCanvas* canvas = MainCanvas::Instance();
    return Instantiate(world, file, canvas ? &canvas->GetObject() : nullptr);
}

} // namespace client
