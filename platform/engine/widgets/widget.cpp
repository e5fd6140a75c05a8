/*
 * Gives widgets their drawing helpers, which forward to the shared resources and the canvas, and
 * runs the actions attached to components. Layout results are read back from the object's
 * `RectTransform`, not stored in the widget.
 */
#include "platform/engine/widgets/widget.h"

#include "platform/engine/data/field_table.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/ui_resources.h"

namespace engine {

const Theme& UiPainter::GetTheme() const {
    return resources_.GetTheme();
}

Font& UiPainter::FontFor(FontFace face, float pixelSize, bool outline) {
    return resources_.FontFor(face, pixelSize, outline);
}

const Texture* UiPainter::Picture(const std::string& file, glm::vec2 pixelSize, TextureWrap wrap) {
    // Rounds up, so a picture is never requested smaller than its rectangle: 20.2 pixels asks for
    // 21.
    return resources_.Picture(file, glm::ivec2(glm::ceil(pixelSize)), wrap);
}

void UiPainter::DrawPanel(const Rect& rect, float radius, const glm::vec4& colour, std::optional<glm::vec4> bottom,
                          float scale, bool shadow) {
    const Theme& theme = GetTheme();
    if (shadow) {
        const Rect below{rect.position + theme.shadowOffset * scale, rect.size};
        // Shadow and border take on the body's alpha, so a fading panel fades as one piece.
        canvas_.DrawRoundedRect(below, radius, Faded(theme.palette.shadow, colour.w),
                                {.softness = theme.shadowSoftness * scale});
    }
    canvas_.DrawRoundedRect(rect, radius, colour, {.bottomColour = bottom});
    // At least one pixel wide: a scale of 0.5 would give 0.75, which is raised to 1.
    canvas_.DrawRoundedRect(rect, radius, Faded(theme.palette.border, colour.w),
                            {.borderWidth = std::max(1.0f, 1.5f * scale)});
}

void RunActions(const std::vector<Action>& actions, const Component& owner) {
    for (const Action& action : actions) {
        // The try sits inside the loop, so an exception ends one action and not the list.
        try {
            action.Invoke();
        } catch (const std::exception& error) {
            Logger::Warn("The action " + action.operation + " of " + owner.Type().Name() + " on \"" +
                         owner.GetObject().Path() + "\" failed: " + error.what());
        }
    }
}

Rect Widget::LaidOut() const {
    const RectTransform* transform = Transform();
    return transform ? transform->LaidOut() : Rect{};
}

RectTransform* Widget::Transform() const {
    return GetComponent<RectTransform>();
}

} // namespace engine
