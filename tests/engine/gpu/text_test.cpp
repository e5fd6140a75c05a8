/*
 * Follows text from markup to pixels: tags become coloured runs, runs become wrapped and aligned
 * glyphs, and a canvas draws those into an offscreen target. The markup, layout and font tests
 * compare values, while the drawing tests read the target back and judge its pixels. Layout
 * expectations are built from sizes measured with the same font, so they hold whatever its exact
 * metrics are.
 */
#include "platform/engine/gpu/canvas.h"
#include "platform/engine/gpu/font_files.h"
#include "platform/engine/gpu/render_texture.h"
#include "platform/engine/gpu/text_layout.h"
#include "platform/engine/gpu/text_markup.h"
#include "platform/kit/utf8.h"
#include "tests/engine/gpu/render_fixture.h"

using namespace engine;

// NOLINTBEGIN(bugprone-unchecked-optional-access): each optional is ASSERTed first; the check cannot see it.
// follow.

TEST(Markup, ColoursRunsAndLeavesTheRestAsWritten) {
    // Colours nest: closing the inner tag brings back the outer yellow for "d", and text outside
    // both tags has no colour at all.
    const auto runs = ParseMarkup("a<color=#ff0>b<color=#00f8>c</color>d</color>e", true);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, U"a");
    EXPECT_FALSE(runs[0].colour);
    EXPECT_EQ(runs[1].colour, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(runs[2].text, U"c");
    ASSERT_TRUE(runs[2].colour);
    // A single hex digit is doubled, so the alpha digit 8 becomes 0x88, which is 136 of 255.
    EXPECT_NEAR(runs[2].colour->a, 136.0f / 255, 1e-6f);
    EXPECT_EQ(runs[3].colour, glm::vec4(1, 1, 0, 1));
    EXPECT_FALSE(runs[4].colour);

    // An unknown tag, a stray closing tag, an unfinished tag or a bad colour is no error: the
    // input comes back whole as one run.
    for (const std::string literal :
         {"<color=red>x</color>", "<b>x</b>", "x</color>", "<color=#ff0", "<color=#ggg>x"}) {
        const auto plain = ParseMarkup(literal, true);
        ASSERT_EQ(plain.size(), 1u) << literal;
        EXPECT_EQ(plain[0].text, kit::DecodeUtf8(literal)) << literal;
    }
    const auto typed = ParseMarkup("<color=#f00>hi</color>", false);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].text, U"<color=#f00>hi</color>");
    EXPECT_FALSE(typed[0].colour);
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
    Font font(FindFontFile(FontFace::Text), 20);
    const float oneWord = MeasureText(font, "word").x;
    // Room for 2.6 words takes two words and the space between them but not a third, so four words
    // give two lines.
    const TextLayout layout = LayoutText(font, "word word word word", {.maxWidth = oneWord * 2.6f});
    ASSERT_EQ(layout.lineWidths.size(), 2u);
    for (const float width : layout.lineWidths) EXPECT_LE(width, oneWord * 2.6f);
    EXPECT_FLOAT_EQ(layout.size.y, 2.0f * static_cast<float>(font.LineHeight()));
    // 16 letters and 3 spaces make 19 characters, less the one space where the line breaks.
    EXPECT_EQ(layout.glyphs.size(), 18u) << "the space at the break takes no glyph";

    const TextLayout longWord = LayoutText(font, "abcdefghijklmnop", {.maxWidth = oneWord});
    EXPECT_GT(longWord.lineWidths.size(), 2u);
    for (const float width : longWord.lineWidths) EXPECT_LE(width, oneWord);
    // The empty line between the two newlines counts too: a, b, nothing, c.
    EXPECT_EQ(LayoutText(font, "a\nb\n\nc").lineWidths.size(), 4u);
}

TEST(TextLayout, MarkupTakesNoRoomUnlessSwitchedOff) {
    Font font(FindFontFile(FontFace::Text), 20);
    EXPECT_EQ(MeasureText(font, "<color=#f00>gold</color>"), MeasureText(font, "gold"));
    EXPECT_GT(MeasureText(font, "<color=#f00>gold</color>", {.markup = false}).x, MeasureText(font, "gold").x * 3);
    const TextLayout centred = LayoutText(font, "wide line\nx", {.align = TextAlign::Centre});
    // The last glyph is the "x" of the short second line, which starts after half of the room left
    // over; one pixel is allowed for rounding.
    EXPECT_NEAR(centred.glyphs.back().pen.x, (centred.size.x - centred.lineWidths[1]) / 2, 1);
}

TEST(Fonts, OpenTheThemeFacesAndRejectMissingFiles) {
    for (const FontFace face : {FontFace::Display, FontFace::Text, FontFace::TextBold}) {
        Font font(FindFontFile(face), 24);
        EXPECT_GT(font.LineHeight(), 20);
        EXPECT_GT(font.Advance(U'M'), 10);
    }
    EXPECT_THROW(Font("/nonexistent/font.ttf", 20), std::runtime_error);
    EXPECT_THROW(Font(FindFontFile(FontFace::Text), 0), std::invalid_argument);
}

class TextDrawing : public RenderTest {};

TEST_F(TextDrawing, InkStaysInsideTheMeasuredBox) {
    RenderTexture target(240, 80);
    Canvas canvas;
    Font font(FindFontFile(FontFace::Display), 28, 2, {FindFontFile(FontFace::Text)});
    target.Bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    canvas.Begin({240, 80});
    const glm::vec2 at{20, 16};
    const TextLayout layout = canvas.DrawText(font, "Hög <color=#f00>€5</color> ✓", at,
                                              {.colour = {1, 1, 1, 1}, .outlineColour = {0, 0, 1, 1}});
    canvas.End();
    const Image image = target.ReadPixels();
    int inside = 0, outside = 0, red = 0;
    // The outline reaches beyond the measured size, so the box is widened by it and by two pixels
    // more.
    const int margin = font.OutlinePixels() + 2;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 240; ++x) {
            const glm::u8vec4 pixel = image.At(x, y);
            if (pixel.r + pixel.g + pixel.b < 60) continue;
            const bool inBox = x >= at.x - margin && y >= at.y - margin && x < at.x + layout.size.x + margin &&
                               y < at.y + layout.size.y + margin;
            (inBox ? inside : outside) += 1;
            // White fill fails the green and blue limits and the blue outline fails the red one,
            // which leaves the marked-up run.
            if (pixel.r > 200 && pixel.g < 60 && pixel.b < 60) ++red;
        }
    }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(red, 20) << "the marked-up price is red";
}

TEST_F(TextDrawing, TextLooksTheSameAfterTheAtlasGrows) {
    RenderTexture target(200, 60);
    Canvas canvas;
    Font font(FindFontFile(FontFace::Text), 40, 2);
    // The calls share one font and canvas, so the atlas grown by one call is the one the next call
    // draws from. "Ag" stays the same throughout.
    const auto draw = [&](std::string_view text) {
        target.Bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        canvas.Begin({200, 60});
        canvas.DrawText(font, "Ag", {10, 5}, {.outlineColour = {0, 0, 1, 1}});
        canvas.DrawText(font, text, {100, 5}, {.outlineColour = {0, 0, 1, 1}});
        canvas.End();
        return target.ReadPixels();
    };
    const Image before = draw("x");
    const glm::ivec2 smallAtlas = font.Atlas().Size();
    std::string many;
    // These code points take two bytes: 0x400 gives 0xC0 | 0x10 = 0xD0, then 0x80.
    for (char32_t c = 0x400; c < 0x4FF; ++c) { // Cyrillic, as UTF-8
        many.push_back(static_cast<char>(0xC0 | (c >> 6)));
        many.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    draw(many);
    // Without growth at this point the comparison below would prove nothing.
    ASSERT_GT(font.Atlas().Size().x, smallAtlas.x) << "enough glyphs to outgrow the first atlas";
    const Image after = draw("x");
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) differing += before.At(x, y) != after.At(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// NOLINTEND(bugprone-unchecked-optional-access)
