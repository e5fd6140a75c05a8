#pragma once

#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Pixels in memory: rows from the top, four bytes a pixel (red, green, blue, alpha), alpha not premultiplied.
/// It is how images travel between files, textures and read-backs.
class Image {
public:
    Image() = default;
    /// A `width` x `height` image filled with `fill`; throws std::invalid_argument for a negative size.
    Image(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});

    /// Decodes a PNG (or any format SDL_image reads) from a file; throws std::runtime_error naming the path.
    static Image LoadFile(const std::string& path);
    /// Decodes PNG bytes; throws std::runtime_error when they are not an image.
    static Image Decode(std::span<const std::uint8_t> bytes);
    /// Rasterises an SVG file into exactly `width` x `height` pixels, as large as fits with its proportions kept
    /// and centred; throws std::runtime_error.
    static Image LoadSvgFile(const std::string& path, int width, int height);
    /// Rasterises SVG text like `LoadSvgFile`; throws std::runtime_error.
    static Image RasteriseSvg(std::string_view svg, int width, int height);

    /// Writes a PNG; throws std::runtime_error naming the path when it cannot.
    void SavePng(const std::string& path) const;
    /// The PNG bytes of the image.
    std::vector<std::uint8_t> EncodePng() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    /// The pixel in column `x`, row `y` from the top; throws std::out_of_range outside the image.
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 colour);
    const std::uint8_t* Data() const { return pixels_.data(); }
    std::uint8_t* Data() { return pixels_.data(); }
    /// Turns the rows upside down (GL reads rows from the bottom).
    void FlipRows();

private:
    std::size_t Offset(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace engine
