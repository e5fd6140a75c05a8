#pragma once

#include "platform/engine/scene_drawing/scene_renderer.h"
#include "platform/engine/widgets/theme.h"
#include "platform/engine/widgets/ui_resources.h"

#include <filesystem>

namespace engine {

/// Draws the interface: every canvas of the world, lowest `sortOrder` first, then the open pop-ups over all.
/// It also tells the world's `WidgetInput` the screen's size, so that pointers land where things are drawn.
/// Needs a current GL context.
class UiRenderer {
public:
    /// Pictures named by widgets are found under `assetFolder`.
    UiRenderer(Theme theme, std::filesystem::path assetFolder);

    /// Lays out and draws the interface onto `canvas`, which is between `Begin` and `End` for `targetSize`.
    void Draw(World& world, Canvas& canvas, glm::ivec2 targetSize);
    /// The pass to add to a `SceneRenderer`; this renderer must outlive it.
    SceneRenderer::OverlayPass Pass();
    UiResources& Resources() { return resources_; }

private:
    UiResources resources_;
};

} // namespace engine
