/*
 * Gives each loaded match scene its diagnostic displays, with an existing FPSCounter standing for
 * the whole set.
 */
#include "client/services/diagnostics/match_diagnostics.h"

#include "client/match/game_manager.h"
#include "client/services/diagnostics/fps_counter.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <exception>

namespace client {

void MatchDiagnostics::OnCreate() {
    Listen(GetWorld().SceneLoaded(), [this](engine::Scene*) { AddToMatchScene(); });
}

bool MatchDiagnostics::AddToMatchScene() {
    if (GameManager::Instance() == nullptr || GetWorld().FindFirst<FPSCounter>() != nullptr) return false;
    try {
        engine::TemplateLibrary library(contentFolder);
        library.Instantiate(GetWorld(), templateFile);
        return true;
    } catch (const std::exception& error) {
        // A template that cannot be read or built costs only the displays: the error is logged and
        // does not reach the scene-loaded listener.
        engine::Logger::Error(std::string("The match's diagnostic displays could not be made: ") + error.what());
        return false;
    }
}

} // namespace client
