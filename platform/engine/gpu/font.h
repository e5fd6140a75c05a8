#pragma once

#include "platform/engine/gpu/texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font; // NOLINT(bugprone-reserved-identifier): the font library names its own type so

namespace engine {

/// Where a glyph's picture sits in the atlas and how to place it: `offset` runs from the pen on the baseline
/// to the picture's top left, in pixels, y downward.
struct GlyphImage {
    glm::vec2 offset{};
    glm::vec2 size{};
    glm::vec4 uv{}; ///< Left, top, right, bottom in the atlas.
};

/// A typeface at one pixel size, with glyph pictures packed on demand into one coverage atlas. Measuring needs
/// no GL; `Glyph` and `Atlas` need a current GL context. A font made with an outline also keeps a stroked
/// picture of each glyph, `outlinePixels` thick, for display texts that stand on busy backgrounds. Code points
/// the face lacks come from the fallback faces, in order, else from the replacement character.
class Font {
public:
    /// Throws std::runtime_error naming the file when it cannot be opened.
    Font(const std::string& path, int pixelSize, int outlinePixels = 0,
         const std::vector<std::string>& fallbackPaths = {});
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int OutlinePixels() const { return outlinePixels_; }
    /// Distance from one baseline to the next, in pixels.
    int LineHeight() const { return lineHeight_; }
    /// Height above the baseline of the tallest glyphs, in pixels.
    int Ascent() const { return ascent_; }
    /// Height of capital letters above the baseline, in pixels: what the eye centres a label by.
    int CapHeight() const { return capHeight_; }
    /// Pen advance of `codepoint`, in pixels.
    float Advance(char32_t codepoint);
    /// Extra advance between two code points (usually zero or negative), in pixels.
    float Kerning(char32_t previous, char32_t next);

    /// Whether the picture of `codepoint` is already packed (so that `Glyph` will not touch the atlas).
    bool HasGlyph(char32_t codepoint, bool outline = false) const;
    /// The picture of `codepoint` (its stroke when `outline`); empty size for blanks like spaces.
    const GlyphImage& Glyph(char32_t codepoint, bool outline = false);
    /// The atlas that `Glyph` packs into; may be replaced by a larger one when it fills up.
    const Texture& Atlas();

private:
    struct Face;
    struct Metrics {
        float advance = 0;
        int face = 0;
    };
    const Metrics& MetricsOf(char32_t codepoint);
    GlyphImage Rasterise(char32_t codepoint, bool outline);
    glm::vec4 Pack(int width, int height, const std::vector<std::uint8_t>& coverage);
    void Grow();

    std::vector<std::unique_ptr<Face>> faces_;
    int pixelSize_ = 0;
    int outlinePixels_ = 0;
    int lineHeight_ = 0;
    int ascent_ = 0;
    int capHeight_ = 0;
    std::unordered_map<char32_t, Metrics> metrics_;
    std::unordered_map<std::uint64_t, GlyphImage> glyphs_;
    std::unique_ptr<Texture> atlas_;
    std::vector<std::uint8_t> atlasPixels_;
    int atlasSize_ = 0;
    glm::ivec2 shelf_{1, 1};
    int shelfHeight_ = 0;
};

} // namespace engine
