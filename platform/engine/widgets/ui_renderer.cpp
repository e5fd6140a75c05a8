/*
 * Drawing and pointer handling share one layout: each draw gives the target size to the world's
 * input object, has it lay the canvases out, and paints from the nodes that leaves behind.
 */
#include "platform/engine/widgets/ui_renderer.h"

#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/widgets/widget_input.h"

namespace engine {

UiRenderer::UiRenderer(Theme theme, std::filesystem::path assetFolder)
    : resources_(std::move(theme), std::move(assetFolder)) {}

void UiRenderer::Draw(World& world, Canvas& canvas, glm::ivec2 targetSize) {
    WidgetInput& input = WidgetInput::Of(world);
    input.SetScreenSize(targetSize);
    input.LayOut();
    UiPainter painter(canvas, resources_);
    const auto canvases = CanvasesInOrder(world);
    for (const UiCanvas* ui : canvases) ui->Draw(painter);
    // A second pass, so that a list opened on a low canvas is not covered by a higher one.
    for (const UiCanvas* ui : canvases)
        for (const WidgetNode& node : ui->Nodes())
            if (Widget* widget = node.widget.Get(); widget && widget->PopupRect()) widget->DrawPopup(painter);
}

SceneRenderer::OverlayPass UiRenderer::Pass() {
    return [this](World& world, Canvas& canvas, glm::ivec2 targetSize) { Draw(world, canvas, targetSize); };
}

} // namespace engine
