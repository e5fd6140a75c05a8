/*
 * Turns code points into glyph pictures held in one coverage atlas, and measures text from the
 * same faces. Glyph answers from a cache; on a miss Rasterise renders through SDL_ttf, crops to
 * the ink and hands the pixels to Pack. Pack writes them to a copy of the atlas in memory and,
 * when a texture exists, to that as well. Grow doubles the copy and drops the texture, which the
 * next Atlas call rebuilds. A new glyph can therefore replace the texture and rescale cached
 * coordinates, so fetch a batch's glyphs before taking the atlas or copying their uv.
 */
#include "platform/engine/gpu/font.h"

#include "platform/kit/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

constexpr char32_t Replacement = 0xFFFD;

/// Keeps the font library open while any font lives.
struct TtfLibrary {
    // When this throws no object exists, so the destructor's TTF_Quit only ever pairs with a
    // TTF_Init that succeeded.
    TtfLibrary() {
        if (TTF_Init() != 0)
            throw std::runtime_error(kit::Format("Cannot start the font library: {0}", TTF_GetError()));
    }
    ~TtfLibrary() { TTF_Quit(); }
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
};

// Fill and stroke fonts both come through here, so their hinting and kerning agree. The caller
// owns the result and must close it.
TTF_Font* Open(const std::string& path, int pixelSize) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font == nullptr) throw std::runtime_error(kit::Format("Cannot open font {0}: {1}", path, TTF_GetError()));
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    return font;
}

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0; ///< Right and bottom exclusive.
    bool Empty() const { return right <= left || bottom <= top; }
};

/// Alpha of a rendered glyph as coverage, with the box of its ink.
std::vector<std::uint8_t> Coverage(SDL_Surface* surface, Box& ink) {
    // RGBA32 names a byte order, not a packed integer layout, so alpha is byte 3 of each pixel on
    // any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) throw std::runtime_error(kit::Format("Cannot convert a glyph: {0}", SDL_GetError()));
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    // The box starts inside out so that the first inked pixel sets all four sides. A lone pixel at
    // 3,4 gives {3, 4, 4, 5}; a picture with no ink leaves right and bottom at 0, which Empty
    // reports.
    ink = {rgba->w, rgba->h, 0, 0};
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond four bytes a pixel; the
        // coverage array has no padding.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const std::uint8_t alpha = row[x * 4 + 3];
            coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) + static_cast<std::size_t>(x)] =
                alpha;
            if (alpha == 0) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                   std::max(ink.bottom, y + 1)};
        }
    }
    SDL_FreeSurface(rgba);
    return coverage;
}

} // namespace

struct Font::Face {
    // Members are destroyed after the destructor's body, so both fonts are closed before this
    // reference can let TTF_Quit run.
    std::shared_ptr<TtfLibrary> library;
    TTF_Font* fill = nullptr;
    TTF_Font* stroke = nullptr;

    ~Face() {
        if (stroke != nullptr) TTF_CloseFont(stroke);
        if (fill != nullptr) TTF_CloseFont(fill);
    }
};

Font::Font(const std::string& path, int pixelSize, int outlinePixels, const std::vector<std::string>& fallbackPaths)
    : pixelSize_(pixelSize), outlinePixels_(std::max(outlinePixels, 0)) {
    if (pixelSize <= 0) throw std::invalid_argument(kit::Format("Font size must be positive, not {0}", pixelSize));
    // A weak pointer lets fonts share one library without holding it open: it closes with the last
    // Face, and a later font finds the lock empty and starts it again.
    static std::weak_ptr<TtfLibrary> shared;
    std::shared_ptr<TtfLibrary> library = shared.lock();
    if (!library) shared = library = std::make_shared<TtfLibrary>();
    std::vector<std::string> paths{path};
    paths.insert(paths.end(), fallbackPaths.begin(), fallbackPaths.end());
    for (const std::string& file : paths) {
        // The Face owns each font as soon as it is assigned, so if opening the stroke throws, the
        // fill is still closed.
        auto face = std::make_unique<Face>();
        face->library = library;
        face->fill = Open(file, pixelSize);
        if (outlinePixels_ > 0) {
            // The outline is a setting of the whole TTF_Font, so the stroke needs its own handle
            // on the file; sharing one would thicken the fill too.
            face->stroke = Open(file, pixelSize);
            TTF_SetFontOutline(face->stroke, outlinePixels_);
        }
        faces_.push_back(std::move(face));
    }
    // Line measures come from the main face alone, so a glyph from a fallback face does not change
    // the spacing of lines.
    lineHeight_ = TTF_FontLineSkip(faces_[0]->fill);
    ascent_ = TTF_FontAscent(faces_[0]->fill);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // The top of a capital H stands for the height of capitals; without metrics for it the ascent
    // is used.
    capHeight_ = TTF_GlyphMetrics32(faces_[0]->fill, U'H', &minX, &maxX, &minY, &maxY, &advance) == 0 ? maxY : ascent_;
}

Font::~Font() = default;

// Finds the first face that has the code point and remembers the answer. The returned reference
// outlives later insertions, because unordered_map never moves its elements when it rehashes;
// Kerning relies on this when it holds two at once.
const Font::Metrics& Font::MetricsOf(char32_t codepoint) {
    if (const auto found = metrics_.find(codepoint); found != metrics_.end()) return found->second;
    Metrics metrics;
    int face = -1;
    for (std::size_t i = 0; i < faces_.size() && face < 0; ++i)
        if (TTF_GlyphIsProvided32(faces_[i]->fill, codepoint) != 0) face = static_cast<int>(i);
    // A code point no face has takes the replacement character's face and advance, stored under
    // its own key so the search is not repeated. The second test stops endless recursion when the
    // replacement itself is missing.
    if (face < 0 && codepoint != Replacement) return metrics_[codepoint] = MetricsOf(Replacement);
    metrics.face = std::max(face, 0);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(faces_[static_cast<std::size_t>(metrics.face)]->fill, codepoint, &minX, &maxX, &minY, &maxY,
                           &advance) == 0)
        metrics.advance = static_cast<float>(advance);
    return metrics_[codepoint] = metrics;
}

float Font::Advance(char32_t codepoint) {
    return MetricsOf(codepoint).advance;
}

float Font::Kerning(char32_t previous, char32_t next) {
    const Metrics &a = MetricsOf(previous), &b = MetricsOf(next);
    // Kerning tables belong to one font file, so a pair split between two faces has none.
    if (a.face != b.face) return 0;
    return static_cast<float>(
        TTF_GetFontKerningSizeGlyphs32(faces_[static_cast<std::size_t>(a.face)]->fill, previous, next));
}

bool Font::HasGlyph(char32_t codepoint, bool outline) const {
    // Glyph applies the same reduction: a font made without an outline treats a stroke request as
    // a fill, so both calls agree on the key.
    outline = outline && outlinePixels_ > 0;
    return glyphs_.contains((static_cast<std::uint64_t>(codepoint) << 1) | (outline ? 1u : 0u));
}

const GlyphImage& Font::Glyph(char32_t codepoint, bool outline) {
    outline = outline && outlinePixels_ > 0;
    // The lowest bit tells stroke from fill: 'A' (65) is stored under 130 as fill and 131 as
    // stroke.
    const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 1) | (outline ? 1u : 0u);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    // The entry is inserted only after rasterising. Grow may halve the uv of all cached glyphs
    // meanwhile, and this image's uv is already computed for the new size.
    GlyphImage image = Rasterise(codepoint, outline);
    return glyphs_[key] = image;
}

GlyphImage Font::Rasterise(char32_t codepoint, bool outline) {
    const Metrics& metrics = MetricsOf(codepoint);
    const Face& face = *faces_[static_cast<std::size_t>(metrics.face)];
    // MetricsOf may have chosen the face for the replacement character, in which case the face
    // lacks the code point and the replacement must be drawn.
    const char32_t drawn = TTF_GlyphIsProvided32(face.fill, codepoint) != 0 ? codepoint : Replacement;
    const SDL_Color white{255, 255, 255, 255};
    const auto render = [&](TTF_Font* font, Box& ink) {
        SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, drawn, white);
        if (surface == nullptr) return std::pair{std::vector<std::uint8_t>{}, 0};
        std::vector<std::uint8_t> coverage = Coverage(surface, ink);
        const int width = surface->w;
        SDL_FreeSurface(surface);
        return std::pair{std::move(coverage), width};
    };
    Box fillInk;
    const auto [fillCoverage, fillWidth] = render(face.fill, fillInk);
    // Blanks such as spaces, and glyphs whose fill cannot be rendered, take no room in the atlas.
    if (fillInk.Empty()) return {};
    // The fill's picture starts at the pen, or left of it by the glyph's overhang, with its top on the line's top.
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(face.fill, drawn, &minX, &maxX, &minY, &maxY, &advance);
    // With y downward and the baseline at 0, the line's top is at minus the ascent. A minX of -2
    // moves the origin to -2; a minX of 3 leaves it at 0, as that gap is already in the picture
    // and comes in through fillInk.left.
    const glm::vec2 origin{static_cast<float>(std::min(minX, 0)), static_cast<float>(-TTF_FontAscent(face.fill))};
    const glm::vec2 fillOffset = origin + glm::vec2(fillInk.left, fillInk.top);
    const glm::vec2 fillSize(fillInk.right - fillInk.left, fillInk.bottom - fillInk.top);

    Box ink = fillInk;
    std::vector<std::uint8_t> coverage = fillCoverage;
    int width = fillWidth;
    glm::vec2 offset = fillOffset;
    if (outline) {
        auto [strokeCoverage, strokeWidth] = render(face.stroke, ink);
        if (ink.Empty()) return {};
        coverage = std::move(strokeCoverage);
        width = strokeWidth;
        // A stroke grows evenly on every side: centre it on the fill.
        const glm::vec2 size(ink.right - ink.left, ink.bottom - ink.top);
        // A 10 x 12 fill at 1,-12 with a 14 x 16 stroke puts the stroke at -1,-14, two pixels out
        // on each side.
        offset = fillOffset + (fillSize - size) / 2.0f;
    }
    const int inkWidth = ink.right - ink.left, inkHeight = ink.bottom - ink.top;
    std::vector<std::uint8_t> cropped(static_cast<std::size_t>(inkWidth) * static_cast<std::size_t>(inkHeight));
    for (int y = 0; y < inkHeight; ++y)
        std::memcpy(&cropped[static_cast<std::size_t>(y) * static_cast<std::size_t>(inkWidth)],
                    &coverage[static_cast<std::size_t>(ink.top + y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(ink.left)],
                    static_cast<std::size_t>(inkWidth));
    return {offset, glm::vec2(inkWidth, inkHeight), Pack(inkWidth, inkHeight, cropped)};
}

// Copies a tightly packed picture into the next free place on the current shelf and returns its
// texture coordinates. The atlas is created on the first call, so Atlas can pass an empty picture
// just to create it.
glm::vec4 Font::Pack(int width, int height, const std::vector<std::uint8_t>& coverage) {
    if (atlasSize_ == 0) {
        // The side starts near twelve glyph sizes: size 20 needs 240 and keeps 256, size 48 needs
        // 576 and gets 1024. 4096 is the ceiling here and for growing.
        atlasSize_ = 256;
        while (atlasSize_ < pixelSize_ * 12 && atlasSize_ < 4096) atlasSize_ *= 2;
        atlasPixels_.assign(static_cast<std::size_t>(atlasSize_) * static_cast<std::size_t>(atlasSize_), 0);
    }
    // Shelves of glyphs, one pixel apart so that filtering never bleeds a neighbour in.
    if (shelf_.x + width + 1 > atlasSize_) {
        // The new shelf starts below the tallest glyph of the old one, plus the one pixel gap.
        shelf_ = {1, shelf_.y + shelfHeight_ + 1};
        shelfHeight_ = 0;
    }
    if (shelf_.y + height + 1 > atlasSize_) {
        if (atlasSize_ >= 4096 || width + 2 > atlasSize_) {
            kit::Log::Warn(kit::Format("Glyph atlas of font size {0} is full", pixelSize_));
            // The glyph gets an all-zero uv, and Glyph caches it, so the warning comes once for
            // each picture rather than on each use.
            return {};
        }
        Grow();
        // Grow has moved the shelf into the new lower half, so the attempt starts over with the
        // larger size.
        return Pack(width, height, coverage);
    }
    const glm::ivec2 at = shelf_;
    for (int y = 0; y < height; ++y)
        std::memcpy(&atlasPixels_[static_cast<std::size_t>(at.y + y) * static_cast<std::size_t>(atlasSize_) +
                                  static_cast<std::size_t>(at.x)],
                    &coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                    static_cast<std::size_t>(width));
    shelf_.x += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    // Without a texture nothing is uploaded now; Atlas sends the whole copy when it creates one.
    if (atlas_) atlas_->Update(at.x, at.y, width, height, coverage.data());
    const auto size = static_cast<float>(atlasSize_);
    return {at.x / size, at.y / size, (at.x + width) / size, (at.y + height) / size};
}

void Font::Grow() {
    // Doubling keeps every packed glyph where it is; only its texture coordinates halve.
    const int old = atlasSize_;
    atlasSize_ *= 2;
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(atlasSize_) * static_cast<std::size_t>(atlasSize_), 0);
    // Rows are copied one by one because each now starts at a multiple of the doubled width.
    for (int y = 0; y < old; ++y)
        std::memcpy(&grown[static_cast<std::size_t>(y) * static_cast<std::size_t>(atlasSize_)],
                    &atlasPixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(old)],
                    static_cast<std::size_t>(old));
    atlasPixels_ = std::move(grown);
    for (auto& [key, glyph] : glyphs_) glyph.uv /= 2.0f;
    // Packing resumes below the old square: growing from 256 puts the next shelf at row 257.
    shelf_ = {1, old + 1};
    shelfHeight_ = 0;
    // The texture has the old size and cannot be kept. References from earlier Atlas calls end
    // here.
    atlas_.reset();
}

const Texture& Font::Atlas() {
    if (atlasSize_ == 0) Pack(0, 0, {});
    if (!atlas_) {
        atlas_ = std::make_unique<Texture>(atlasSize_, atlasSize_, TextureFormat::Coverage);
        atlas_->Update(0, 0, atlasSize_, atlasSize_, atlasPixels_.data());
    }
    return *atlas_;
}

} // namespace engine
