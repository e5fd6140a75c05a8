/*
 * Paints with a Canvas into a small render texture and compares single pixels with values worked
 * out by hand. Board clears its target, runs the caller's painting between Begin and End, and
 * reads the pixels back, so a test supplies just the drawing calls. Positions are in pixels with y
 * downward, and a rectangle is a corner followed by a size. The later tests cover the draw call
 * count, errors from unbalanced stacks, and using a render texture as a picture.
 */
#include "platform/engine/gpu/canvas.h"
#include "platform/engine/gpu/frame_stats.h"
#include "platform/engine/gpu/render_texture.h"
#include "tests/engine/gpu/render_fixture.h"

using namespace engine;

namespace {

// Opaque, since the target is cleared with an alpha of 1 and the read-back pixel includes it.
constexpr glm::u8vec4 Black{0, 0, 0, 255};
constexpr glm::vec4 Red{1, 0, 0, 1};

struct Board {
    RenderTexture target{100, 100};
    Canvas canvas;

    template <class Paint>
    Image Draw(Paint paint) {
        target.Bind();
        // glClear respects the scissor box, so a clip left on by earlier drawing would keep old
        // pixels outside it.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        canvas.Begin({100, 100});
        paint(canvas);
        // Quads are gathered into batches, so the pixels are complete only after End. It throws if
        // the painting left a clip or alpha pushed.
        canvas.End();
        return target.ReadPixels();
    }
};

/// A 3 x 3 texture whose border pixels are red, with a green centre.
Texture FramedTexture() {
    Image image(3, 3, {255, 0, 0, 255});
    image.Set(1, 1, {0, 255, 0, 255});
    return Texture(image, {.filter = TextureFilter::Nearest});
}

} // namespace

class CanvasDrawing : public RenderTest {};

TEST_F(CanvasDrawing, QuadsLandWhereTheyAreAskedWithYDownward) {
    Board board;
    const Image image = board.Draw([](Canvas& c) {
        c.FillRect({{10, 10}, {30, 20}}, Red);
        c.FillRect({{60, 60}, {20, 20}}, {0, 0, 1, 0.5f});
    });
    // The first rectangle covers x from 10 to 39 and y from 10 to 29, so (39, 29) is its last
    // pixel and (40, 30) is already outside.
    EXPECT_EQ(image.At(11, 11), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(39, 29), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(40, 30), Black);
    EXPECT_EQ(image.At(9, 10), Black);
    // Blue at half alpha over black gives 0.5 x 255, about 128; the tolerance allows for rounding.
    EXPECT_NEAR(image.At(70, 70).b, 128, 2);
}

TEST_F(CanvasDrawing, RotatedImageTurnsClockwiseAboutItsPivot) {
    Board board;
    Image picture(2, 1, {255, 0, 0, 255});
    picture.Set(1, 0, {0, 0, 255, 255}); // red left, blue right
    const Texture texture(picture, {.filter = TextureFilter::Nearest});
    const Image image =
        board.Draw([&](Canvas& c) { c.DrawImage(texture, {{30, 40}, {40, 20}}, {.rotationDegrees = 90}); });
    // Turned a quarter clockwise about its centre (50, 50): the left half now points up.
    EXPECT_EQ(image.At(50, 38), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(50, 62), glm::u8vec4(0, 0, 255, 255));
    // Inside the rectangle as given, x from 30 to 70, but outside it once turned, when it spans x
    // from 40 to 60 and y from 30 to 70.
    EXPECT_EQ(image.At(35, 50), Black);
}

TEST_F(CanvasDrawing, ClippingCutsAndNests) {
    Board board;
    const Image image = board.Draw([](Canvas& c) {
        c.PushClip({{20, 20}, {40, 40}});
        // Nested clips intersect: x from 20 to 60 meets x from 40 to 140, leaving 40 to 60, while
        // y stays within 20 to 60. The pop brings back the outer clip, so the green rectangle
        // shows just from 20 to 30 each way.
        c.PushClip({{40, 0}, {100, 100}});
        c.FillRect({{0, 0}, {100, 100}}, Red);
        c.PopClip();
        c.FillRect({{0, 0}, {30, 30}}, {0, 1, 0, 1});
        c.PopClip();
        c.FillRect({{90, 90}, {10, 10}}, {0, 0, 1, 1});
    });
    EXPECT_EQ(image.At(45, 45), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(35, 45), Black) << "outside the inner clip";
    EXPECT_EQ(image.At(65, 45), Black) << "outside the outer clip";
    EXPECT_EQ(image.At(25, 25), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(image.At(15, 15), Black);
    EXPECT_EQ(image.At(95, 95), glm::u8vec4(0, 0, 255, 255)) << "unclipped after the last pop";
}

TEST_F(CanvasDrawing, NineSliceKeepsCornersAndStretchesTheMiddle) {
    Board board;
    const Texture frame = FramedTexture();
    // The frame covers x from 10 to 89 and y from 10 to 69. With borders 8 wide, the green middle
    // runs from 18 to 81 and from 18 to 61, so the samples at (19, 19) and (80, 61) sit close to
    // its corners.
    const Image image = board.Draw([&](Canvas& c) { c.DrawNineSlice(frame, {{10, 10}, {80, 60}}, {1, 1, 1, 1}, 8); });
    for (const glm::ivec2 border : {glm::ivec2{12, 12}, {87, 12}, {12, 67}, {50, 12}, {12, 40}, {87, 40}})
        EXPECT_EQ(image.At(border.x, border.y), glm::u8vec4(255, 0, 0, 255)) << border.x << "," << border.y;
    for (const glm::ivec2 middle : {glm::ivec2{19, 19}, {50, 40}, {80, 61}})
        EXPECT_EQ(image.At(middle.x, middle.y), glm::u8vec4(0, 255, 0, 255)) << middle.x << "," << middle.y;
}

TEST_F(CanvasDrawing, RadialFillCoversItsShareOfTheTurn) {
    Board board;
    // The fill starts at the top and runs clockwise about (50, 50). A corner radius of 40, half
    // the side of 80, makes the square a disc.
    const Image image = board.Draw(
        [](Canvas& c) { c.DrawRadialFill(nullptr, {{10, 10}, {80, 80}}, 0.25f, Red, {.cornerRadius = 40}); });
    EXPECT_EQ(image.At(65, 35), glm::u8vec4(255, 0, 0, 255)) << "the first quarter, top right";
    for (const glm::ivec2 empty : {glm::ivec2{35, 35}, {65, 65}, {35, 65}, {12, 12}})
        EXPECT_EQ(image.At(empty.x, empty.y), Black) << empty.x << "," << empty.y;

    // Half a turn the other way from the top covers the left half.
    const Image anticlockwise =
        board.Draw([](Canvas& c) { c.DrawRadialFill(nullptr, {{10, 10}, {80, 80}}, 0.5f, Red, {.clockwise = false}); });
    EXPECT_EQ(anticlockwise.At(30, 50), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(anticlockwise.At(70, 50), Black);
}

TEST_F(CanvasDrawing, RoundedRectsCutTheirCornersAndRingsKeepTheirMiddleClear) {
    Board board;
    const Image image = board.Draw([](Canvas& c) {
        // The corner's arc is centred at (25, 25) with radius 15. The middle of pixel (11, 11) is
        // about 19 away, so it is cut, while (30, 11) lies on the straight part of the top edge.
        c.DrawRoundedRect({{10, 10}, {40, 40}}, 15, Red);
        c.DrawRoundedRect({{55, 10}, {40, 40}}, 8, {0, 1, 0, 1}, {.borderWidth = 4});
    });
    EXPECT_EQ(image.At(30, 30), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(11, 11), Black) << "the corner is cut";
    EXPECT_EQ(image.At(30, 11), glm::u8vec4(255, 0, 0, 255)) << "the straight edge is kept";
    EXPECT_EQ(image.At(75, 12), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(image.At(75, 30), Black);

    const Image gradient = board.Draw(
        [](Canvas& c) { c.DrawRoundedRect({{0, 0}, {100, 100}}, 10, Red, {.bottomColour = glm::vec4{0, 0, 1, 1}}); });
    EXPECT_GT(gradient.At(50, 3).r, 240);
    EXPECT_GT(gradient.At(50, 96).b, 240);
    // Halfway down, the top and bottom colours mix equally, so red is near 128.
    EXPECT_NEAR(gradient.At(50, 50).r, 128, 4);
}

TEST_F(CanvasDrawing, GroupAlphaFadesEverythingInside) {
    Board board;
    const Image image = board.Draw([](Canvas& c) {
        c.PushAlpha(0.5f);
        // Pushed alphas multiply: 0.5 x 0.5 x 255 is about 64. After one pop the outer 0.5 still
        // applies, giving about 128.
        c.PushAlpha(0.5f);
        c.FillRect({{0, 0}, {50, 50}}, {1, 1, 1, 1});
        c.PopAlpha();
        c.FillRect({{50, 50}, {50, 50}}, {1, 1, 1, 1});
        c.PopAlpha();
    });
    EXPECT_NEAR(image.At(25, 25).r, 64, 2);
    EXPECT_NEAR(image.At(75, 75).r, 128, 2);
}

TEST_F(CanvasDrawing, BatchesUntilTheTextureOrClipChanges) {
    Board board;
    const Texture frame = FramedTexture();
    // Taking the stats also resets them, so the count below starts from here.
    TakeFrameStats();
    board.Draw([&](Canvas& c) {
        for (int i = 0; i < 50; ++i) c.DrawRoundedRect({{i * 2.0f, 0}, {10, 10}}, 3, Red);
        c.DrawImage(frame, {{0, 50}, {10, 10}});
        c.FillRect({{20, 50}, {10, 10}}, Red); // shapes ride along with any texture
        c.PushClip({{0, 0}, {50, 50}});
        c.FillRect({{0, 0}, {10, 10}}, Red);
        c.PopClip();
    });
    const FrameStats stats = TakeFrameStats();
    // The first call holds 50 rounded rectangles, the image and the red fill, since shapes need no
    // texture of their own and can share the image's. The clip forces a second call for the last
    // fill. That is 53 quads of two triangles each, 106 in all.
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 2 * 53);
}

TEST_F(CanvasDrawing, UnbalancedStacksAreErrors) {
    Canvas canvas;
    EXPECT_THROW(canvas.FillRect({{0, 0}, {1, 1}}, Red), std::logic_error);
    canvas.Begin({10, 10});
    EXPECT_THROW(canvas.PopClip(), std::logic_error);
    EXPECT_THROW(canvas.PopAlpha(), std::logic_error);
    canvas.PushAlpha(0.5f);
    EXPECT_THROW(canvas.End(), std::logic_error);
    // The failed End must leave the canvas ready for a new Begin, with the pushed alpha forgotten;
    // otherwise this pair would throw.
    canvas.Begin({10, 10});
    canvas.End();
}

TEST_F(CanvasDrawing, ARenderTextureIsUsedUpright) {
    RenderTexture card(20, 20, {.samples = 4});
    card.Bind();
    Canvas canvas;
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    canvas.Begin({20, 20});
    canvas.FillRect({{0, 0}, {20, 10}}, Red); // red on top, blue below
    canvas.End();
    // A multisampled target cannot be sampled as an ordinary texture, so its samples are resolved
    // before Colour() is drawn.
    card.Resolve();
    Board board;
    // GL keeps the first row of a texture at the bottom; UvRect gives the coordinates that show it
    // upright. Scaled from 20 to 100, row 20 shows the card's row 4, which is red, and row 80
    // shows row 16, which is blue.
    const Image image = board.Draw(
        [&](Canvas& c) { c.DrawImage(card.Colour(), {{0, 0}, {100, 100}}, {.uv = RenderTexture::UvRect()}); });
    EXPECT_EQ(image.At(50, 20), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(50, 80), glm::u8vec4(0, 0, 255, 255));
}
