/*
 * Checks that pictures survive PNG encoding through a file and through memory, that SVG text is
 * drawn at a requested size, and that bad input raises the expected kind of exception.
 */
#include "platform/engine/gpu/image.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

TEST(Image, PngRoundTripKeepsEveryPixel) {
    Image image(5, 3);
    // The colours vary along both axes, so swapped or flipped rows and columns would show. The
    // largest value is 200, and alpha falls from 255 to 95, so everything fits a byte and no pixel
    // is fully transparent.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.Set(x, y,
                      {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7,
                       static_cast<std::uint8_t>(255 - x * 40)});
    const kittest::TempFolder folder;
    const std::string path = (folder.Path() / "round_trip.png").string();
    image.SavePng(path);
    const Image fromFile = Image::LoadFile(path);
    std::filesystem::remove(path);
    const Image fromBytes = Image::Decode(image.EncodePng());
    for (const Image* decoded : {&fromFile, &fromBytes}) {
        // Asserted so that a wrong size ends the test before At is called with coordinates outside
        // the picture.
        ASSERT_EQ(decoded->Width(), 5);
        ASSERT_EQ(decoded->Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(decoded->At(x, y), image.At(x, y)) << x << "," << y;
    }
}

TEST(Image, SvgIsRasterisedAtTheAskedSize) {
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
        <rect x="0" y="0" width="5" height="10" fill="#ff0000"/></svg>)";
    const Image icon = Image::RasteriseSvg(svg, 40, 20);
    ASSERT_EQ(icon.Width(), 40);
    ASSERT_EQ(icon.Height(), 20);
    // The square drawing fits as 20 x 20 in the middle; its left half is red.
    const glm::u8vec4 red = icon.At(15, 10);
    EXPECT_GT(red.r, 200);
    EXPECT_GT(red.a, 200);
    // The scale is the smaller of 40 / 10 and 20 / 10, so the drawing spans x from 10 to 30. This
    // pixel is in the empty margin; x = 25 below is inside the drawing but in its unpainted right
    // half.
    EXPECT_EQ(icon.At(5, 10).a, 0);
    EXPECT_EQ(icon.At(25, 10).a, 0);
}

TEST(Image, ReportsWhatCannotBeRead) {
    const std::uint8_t garbage[] = {1, 2, 3, 4, 5};
    EXPECT_THROW(Image::Decode(garbage), std::runtime_error);
    EXPECT_THROW(Image::LoadFile("/nonexistent/skirlane.png"), std::runtime_error);
    EXPECT_THROW(Image::RasteriseSvg("<svg", 0, 10), std::invalid_argument);
    // In a picture 2 wide the last column is 1, so x = 2 is the first one out of range.
    EXPECT_THROW(Image(2, 2).At(2, 0), std::out_of_range);
}
