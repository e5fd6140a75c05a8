/*
 * Edits a single line as a sequence of code points while storing it as UTF-8. Each edit decodes
 * the text, changes it at the caret, encodes it back and then raises the change, so handlers find
 * the text and the caret already in step. Both SetText and typing pass through CleanTypedText,
 * which holds the length limit. WidgetInput owns the keyboard focus; the flag kept here mirrors it
 * for drawing and for letting go when the field is disabled.
 */
#include "platform/engine/widgets/text_input.h"

#include "platform/engine/gpu/font.h"
#include "platform/engine/gpu/text_layout.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/widget_input.h"
#include "platform/engine/world.h"
#include "platform/kit/utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The lead byte tells the length and each later byte carries six bits: U+00E9 becomes C3 A9, and
// U+2026 becomes E2 80 A6.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string EncodeUtf8(const std::u32string& codes) {
    std::string out;
    for (char32_t code : codes) AppendUtf8(out, code);
    return out;
}

// Besides the two control ranges this covers the Unicode line and paragraph separators, which
// would break a one-line field.
bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029;
}

} // namespace

std::string CleanTypedText(std::string_view text, int maxLength) {
    std::string result;
    int count = 0;
    for (char32_t code : kit::DecodeUtf8(text)) {
        // Dropped before the limit is checked, so control characters use up no room: a, tab, b, c
        // with a limit of 2 gives ab.
        if (IsControl(code)) continue;
        if (count >= maxLength) break;
        AppendUtf8(result, code);
        ++count;
    }
    return result;
}

void TextInput::SetText(std::string_view newText) {
    std::string cleaned = CleanTypedText(newText, std::max(maxLength, 0));
    // Set even when the text turns out unchanged, and before the change is raised, so that
    // handlers see the caret at the end.
    caret_ = kit::DecodeUtf8(cleaned).size();
    if (cleaned == text) return;
    text = std::move(cleaned);
    Changed();
}

void TextInput::Changed() {
    changed.Raise(text);
}

std::size_t TextInput::Caret() const {
    // The text is a public field that code may shorten without touching the caret, so the stored
    // place is limited on each read.
    return std::min(caret_, kit::DecodeUtf8(text).size());
}

void TextInput::OnKeyboardFocus(bool focused) {
    focused_ = focused;
    if (focused) caret_ = kit::DecodeUtf8(text).size();
}

void TextInput::OnText(std::string_view typed) {
    if (!interactable) return;
    std::u32string codes = kit::DecodeUtf8(text);
    // With 30 code points of 32 there is room for 2, and the rest of a longer paste is dropped. A
    // text already over the limit gets room 0 and keeps what it has.
    const int room = std::max(maxLength - static_cast<int>(codes.size()), 0);
    const std::u32string added = kit::DecodeUtf8(CleanTypedText(typed, room));
    if (added.empty()) return;
    const std::size_t at = Caret();
    codes.insert(at, added);
    caret_ = at + added.size();
    text = EncodeUtf8(codes);
    Changed();
}

void TextInput::OnKey(Key key) {
    std::u32string codes = kit::DecodeUtf8(text);
    const std::size_t at = Caret();
    if (key == Key::Backspace && at > 0) {
        codes.erase(at - 1, 1);
        caret_ = at - 1;
        text = EncodeUtf8(codes);
        Changed();
    } else if (key == Key::Delete && at < codes.size()) {
        // The caret stays where it is, since the code points after it move up to it.
        codes.erase(at, 1);
        text = EncodeUtf8(codes);
        Changed();
    } else if (key == Key::Left) {
        caret_ = at > 0 ? at - 1 : 0;
    } else if (key == Key::Right) {
        caret_ = std::min(at + 1, codes.size());
    } else if (key == Key::Return) {
        // The text is copied and the keyboard released before any handler runs, so a handler may
        // clear the field or focus another without upsetting what is sent.
        const std::string sent = text;
        WidgetInput::Of(GetWorld()).Focus(nullptr);
        submitted.Raise(sent);
        RunActions(onSubmit, *this);
    } else if (key == Key::Escape) {
        WidgetInput::Of(GetWorld()).Focus(nullptr);
    }
}

void TextInput::OnDisable() {
    if (!focused_) return;
    focused_ = false;
    // The focus is dropped only if this field still holds it, so that another widget's focus is
    // left alone.
    if (WidgetInput* input = WidgetInput::Find(GetWorld()); input && input->Focused() == this) input->Focus(nullptr);
}

void TextInput::Draw(UiPainter& painter, const WidgetPlace& place) {
    const Palette& colours = painter.Colours();
    Canvas& canvas = painter.GetCanvas();
    const float radius = 12 * place.scale;
    canvas.DrawRoundedRect(place.rect, radius, colours.surfaceSunken);
    canvas.DrawRoundedRect(place.rect, radius, focused_ ? colours.accent : colours.border,
                           {.borderWidth = std::max(1.0f, (focused_ ? 2.5f : 1.5f) * place.scale)});
    const float pad = 16 * place.scale;
    const Rect inner{place.rect.position + glm::vec2(pad, 0), {place.rect.size.x - 2 * pad, place.rect.size.y}};
    float pixels = std::min(fontSize * place.scale, inner.size.y * 0.7f);
    const bool empty = text.empty();
    const std::string& shown = empty ? placeholder : text;
    // Resting, a long text shrinks to show whole (to a readable size); while typing it keeps its size and scrolls.
    const float smallest = std::min(pixels, minFontSize * place.scale);
    // The last step lands exactly on the smallest size, which ends the loop even when the text is
    // still too wide.
    while (!focused_ && pixels > smallest &&
           MeasureText(painter.FontFor(face, pixels), shown, {.markup = false}).x > inner.size.x)
        pixels = std::max(smallest, pixels * 0.92f);
    Font& font = painter.FontFor(face, pixels);
    const TextLayout layout = LayoutText(font, shown, {.markup = false});
    const float caretX =
        empty ? 0 : MeasureText(font, EncodeUtf8(kit::DecodeUtf8(text).substr(0, Caret())), {.markup = false}).x;
    // The 3 units leave a gap of 1 and a caret of 2. At scale 1, a caret 300 along in a width of
    // 250 scrolls the text by 53, and the caret is drawn from 248 to 250, just inside the clip.
    const float overflow = std::max(0.0f, caretX + 3 * place.scale - inner.size.x);
    const float baselineTop =
        inner.Centre().y + static_cast<float>(font.CapHeight()) / 2 - static_cast<float>(font.Ascent());
    canvas.PushClip(inner);
    canvas.DrawText(font, layout, {inner.position.x - (empty ? 0 : overflow), baselineTop},
                    {.colour = empty ? colours.textMuted : colours.text});
    // Lit for the first 0.6 of each second.
    const bool blinkOn = std::fmod(GetWorld().Clock().unscaledTime, 1.0) < 0.6;
    if (focused_ && blinkOn) {
        const float x = inner.position.x + caretX - overflow + place.scale;
        const float height = static_cast<float>(font.LineHeight()) * 0.9f;
        canvas.FillRect({{x, inner.Centre().y - height / 2}, {std::max(2 * place.scale, 1.0f), height}},
                        colours.accent);
    }
    canvas.PopClip();
}

} // namespace engine
