#pragma once

#include "platform/engine/data/field_table.h"
#include "platform/engine/widgets/widget.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace engine {

/// A field showing one of `options`; a click opens the list over everything (below the field, or above it
/// when there is no room; rows shrink when neither side holds them all), a press on an option picks it, a press
/// elsewhere closes the list. Picking runs `onChanged` and raises `changed` with the index.
class Dropdown : public Widget {
public:
    std::vector<std::string> options;
    int selected = 0;
    bool interactable = true;
    float fontSize = 22; ///< Reference units.
    std::vector<Action> onChanged;
    kit::HandlerList<int> changed;

    /// Picks option `index` (clamped into the options); with `notify` it reports a change.
    void Select(int index, bool notify = true);
    bool IsOpen() const { return open_; }
    void Open() { open_ = interactable && !options.empty(); }
    /// The text of the picked option, or "" without options.
    std::string SelectedText() const;
    /// The rectangle of option `index` in the open list, in pixels.
    Rect OptionRect(int index) const;

    void OnLayout(const WidgetPlace& place) override { place_ = place; }
    void Draw(UiPainter& painter, const WidgetPlace& place) override;
    bool TakesPointer() const override { return true; }
    void OnClick(const PointerEvent& event) override;
    std::optional<Rect> PopupRect() const override;
    void DrawPopup(UiPainter& painter) override;
    void OnPopupPress(glm::vec2 point) override;
    void ClosePopup() override { open_ = false; }

    BOOST_DESCRIBE_CLASS(Dropdown, (Widget), (options, selected, interactable, fontSize, onChanged), (), ())

protected:
    void OnDisable() override { open_ = false; }

private:
    bool open_ = false;
    WidgetPlace place_;
};

} // namespace engine
