#pragma once

#include "platform/engine/data/field_table.h"
#include "platform/engine/gpu/font_files.h"
#include "platform/engine/widgets/widget.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace engine {

/// A one-line field for a name, a room code or a chat line. A press gives it the keyboard with the caret at the
/// end; typed text goes in at the caret (control characters dropped, at most `maxLength` code points in all),
/// Backspace and Delete remove the code point before and after it, Left and Right move it, Return submits
/// (runs `onSubmit`, raises `submitted`) and lets the keyboard go, as does Escape. What is typed is always
/// shown as written, never as markup; a text longer than the field scrolls to keep the caret in view while it is
/// typed, and at rest shrinks (down to `minFontSize`) to show whole.
class TextInput : public Widget {
public:
    std::string text;
    std::string placeholder;
    int maxLength = 32;
    FontFace face = FontFace::Text;
    float fontSize = 24;    ///< Reference units.
    float minFontSize = 16; ///< Reference units; a long text at rest shrinks no further.
    bool interactable = true;
    std::vector<Action> onSubmit;
    kit::HandlerList<std::string> changed;
    kit::HandlerList<std::string> submitted;

    /// Replaces the text (cleaned and cut to `maxLength`) with the caret at its end, reporting a change.
    void SetText(std::string_view newText);
    bool HasFocus() const { return focused_; }
    /// The caret's place, in code points from the start.
    std::size_t Caret() const;

    void Draw(UiPainter& painter, const WidgetPlace& place) override;
    bool TakesPointer() const override { return interactable; }
    bool TakesKeyboard() const override { return interactable; }
    void OnKeyboardFocus(bool focused) override;
    void OnText(std::string_view typed) override;
    void OnKey(Key key) override;

    BOOST_DESCRIBE_CLASS(TextInput, (Widget),
                         (text, placeholder, maxLength, face, fontSize, minFontSize, interactable, onSubmit), (), ())

protected:
    void OnDisable() override;

private:
    void Changed();

    bool focused_ = false;
    std::size_t caret_ = 0;
};

/// `text` cut to at most `maxLength` code points, without control characters, malformed bytes replaced.
std::string CleanTypedText(std::string_view text, int maxLength);

} // namespace engine
