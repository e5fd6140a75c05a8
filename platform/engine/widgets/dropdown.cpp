/*
 * Keeps one picked option in a field and offers the others in a popup list. Layout and drawing
 * both store the widget's place in `place_`, and the popup's rectangles are derived from it, so
 * drawing and presses agree on where a row lies. A click on the field toggles `open_`; a press
 * while the list is open goes through `Select`, which reports a change, and then closes the list.
 */
#include "platform/engine/widgets/dropdown.h"

#include "platform/engine/gpu/font.h"
#include "platform/engine/widgets/text.h"

#include <algorithm>

namespace engine {

// Picking the option already selected returns early and reports nothing. `selected` is stored
// before `changed` is raised and `onChanged` runs, so both find the new value. With 3 options an
// index of 7 becomes 2.
void Dropdown::Select(int index, bool notify) {
    if (options.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (index == selected) return;
    selected = index;
    if (!notify) return;
    changed.Raise(selected);
    RunActions(onChanged, *this);
}

// `selected` is a public field and may point past the end after `options` is replaced by a shorter
// list, hence the range check.
std::string Dropdown::SelectedText() const {
    if (selected < 0 || selected >= static_cast<int>(options.size())) return "";
    return options[static_cast<std::size_t>(selected)];
}

// At scale 1, take a canvas 720 high and a field at y 600, 50 high, with 6 options. Below are 66
// pixels, above 596, and the rows need 300, so the list goes upward: rows stay 50 high and start
// at 600 - 4 - 300 = 296.
Rect Dropdown::OptionRect(int index) const {
    const Rect& field = place_.rect;
    const Rect& canvas = place_.canvasRect;
    const float gap = 4 * place_.scale;
    const auto count = static_cast<float>(std::max<std::size_t>(options.size(), 1));
    const float below = field.position.y + field.size.y + gap;
    const float roomBelow = canvas.position.y + canvas.size.y - below;
    const float roomAbove = field.position.y - gap - canvas.position.y;
    // Rows keep the field's height while the list fits on one side; else they shrink to fit the roomier side.
    const bool downward = field.size.y * count <= roomBelow || roomBelow >= roomAbove;
    // Clamped at 0, so a field hanging past the canvas edge cannot give rows a negative height.
    const float room = std::max(downward ? roomBelow : roomAbove, 0.0f);
    const float row = std::min(field.size.y, room / count);
    const float top = downward ? below : field.position.y - gap - row * count;
    return {{field.position.x, top + row * static_cast<float>(index)}, {field.size.x, row}};
}

std::optional<Rect> Dropdown::PopupRect() const {
    if (!open_ || options.empty()) return std::nullopt;
    const Rect first = OptionRect(0);
    return Rect{first.position, {first.size.x, first.size.y * static_cast<float>(options.size())}};
}

void Dropdown::Draw(UiPainter& painter, const WidgetPlace& place) {
    place_ = place;
    const Palette& colours = painter.Colours();
    const bool enabled = interactable && place.interactable;
    Canvas& canvas = painter.GetCanvas();
    const float radius = 12 * place.scale;
    canvas.DrawRoundedRect(place.rect, radius, colours.surfaceSunken);
    canvas.DrawRoundedRect(place.rect, radius, open_ ? colours.accent : colours.border,
                           {.borderWidth = std::max(1.0f, 2 * place.scale)});
    const float pad = 16 * place.scale;
    const float caret = place.rect.size.y * 0.6f;
    // The label ends where the caret begins: in a field 300 by 50 at scale 1 the label spans 16 to
    // 254 and the caret 254 to 284.
    const Rect label{place.rect.position + glm::vec2(pad, 0), {place.rect.size.x - 2 * pad - caret, place.rect.size.y}};
    const TextStyle style{.colour = enabled ? colours.text : colours.disabledText};
    DrawFittedText(painter, SelectedText(), FontFace::Text, fontSize * place.scale, 12 * place.scale, label, style,
                   {.markup = false}, VerticalAlign::Middle);
    const Rect caretRect{{place.rect.position.x + place.rect.size.x - pad - caret, place.rect.position.y},
                         {caret, place.rect.size.y}};
    DrawFittedText(painter, open_ ? "\u25B2" : "\u25BC", FontFace::Text, fontSize * 0.7f * place.scale, 8 * place.scale,
                   caretRect, {.colour = colours.textMuted}, {.markup = false, .align = TextAlign::Centre},
                   VerticalAlign::Middle);
}

void Dropdown::DrawPopup(UiPainter& painter) {
    const auto popup = PopupRect();
    if (!popup) return;
    const Palette& colours = painter.Colours();
    Canvas& canvas = painter.GetCanvas();
    const float scale = place_.scale;
    painter.DrawPanel(*popup, 12 * scale, colours.surfaceRaised, std::nullopt, scale);
    for (int index = 0; index < static_cast<int>(options.size()); ++index) {
        const Rect row = OptionRect(index);
        if (index == selected)
            canvas.DrawRoundedRect({row.position + glm::vec2(4 * scale), row.size - glm::vec2(8 * scale)}, 10 * scale,
                                   Faded(colours.accent, 0.35f));
        const Rect label{row.position + glm::vec2(16 * scale, 0), {row.size.x - 32 * scale, row.size.y}};
        DrawFittedText(painter, options[static_cast<std::size_t>(index)], FontFace::Text, fontSize * scale, 12 * scale,
                       label, {.colour = colours.text}, {.markup = false}, VerticalAlign::Middle);
    }
}

void Dropdown::OnClick(const PointerEvent& event) {
    static_cast<void>(event);
    if (open_) {
        open_ = false;
    } else {
        Open();
    }
}

// The list closes after `Select`, so handlers run by the pick still see `IsOpen()` as true. A
// press outside the rows picks nothing and just closes it.
void Dropdown::OnPopupPress(glm::vec2 point) {
    for (int index = 0; index < static_cast<int>(options.size()); ++index)
        if (OptionRect(index).Contains(point)) Select(index);
    open_ = false;
}

} // namespace engine
