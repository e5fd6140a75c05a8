#pragma once

#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <string>
#include <string_view>

namespace engine {
class Font;
}

/// Player and hero names in tight HUD rows (kill feed lines, scoreboard rows, the intro's cards): a name first
/// shrinks like any text, and when even the least size is too wide it is cut short with an ellipsis, so that a
/// name of the longest allowed length never runs into its neighbours.
namespace client {

/// `text` as it fits `maxWidth` pixels on one line in `font`: unchanged when it fits, else its longest leading
/// part (whole code points, trailing spaces dropped) followed by "…" that fits; empty when not even the ellipsis
/// fits. Markup is not read: names are shown as typed.
[[nodiscard]] std::string ElideToWidth(engine::Font& font, std::string_view text, float maxWidth);

/// A one-line text widget for names: no wrapping, no markup, and an ellipsis once shrinking is not enough.
class NameText final : public engine::Text {
public:
    NameText();
    void Draw(engine::UiPainter& painter, const engine::WidgetPlace& place) override;

    /// The text as it was last drawn, after cutting.
    [[nodiscard]] const std::string& Shown() const { return shown_; }

    BOOST_DESCRIBE_CLASS(NameText, (engine::Text), (), (), ())

private:
    std::string shown_;
};

} // namespace client
