/*
 * Builds a screen from its template file under the main canvas. A missing folder or an exception
 * during the build is logged and becomes a null result, so callers must check for it.
 */
#include "client/meta/progression/on_demand_screen_behavior.h"

#include "client/flow/menu/popup_dialog.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <exception>

namespace client {

// Returned by reference so that the folder is set by assigning to it; until then it is empty and
// InstantiateOnCanvas builds nothing.
std::filesystem::path& ScreenTemplates::Folder() {
    static std::filesystem::path folder;
    return folder;
}

engine::Object* ScreenTemplates::InstantiateOnCanvas(engine::World& world, std::string_view file) {
    if (Folder().empty()) {
        engine::Logger::Error("No screen template folder is set, so " + std::string(file) + " cannot be built");
        return nullptr;
    }
    try {
        MainCanvas* canvas = MainCanvas::Instance();
        engine::Object& made =
            engine::TemplateLibrary(Folder()).Instantiate(world, file, canvas ? &canvas->GetObject() : nullptr);
        made.SetActive(true);
        return &made;
    } catch (...) {
        engine::Logger::Exception("The screen " + std::string(file) + " could not be built", std::current_exception());
        return nullptr;
    }
}

} // namespace client
