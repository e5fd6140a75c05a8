/*
 * Caches fonts and textures in maps keyed by everything that changes the made object, so a
 * repeated request returns the existing one. A picture that fails to load is remembered by file
 * name alone, which stops later requests before they touch the disk.
 */
#include "platform/engine/widgets/ui_resources.h"

#include "platform/engine/gpu/image.h"
#include "platform/engine/platform/logger.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool IsSvg(const std::string& file) {
    return std::filesystem::path(file).extension() == ".svg";
}

} // namespace

UiResources::UiResources(Theme theme, std::filesystem::path assetFolder)
    : theme_(std::move(theme)), assetFolder_(std::move(assetFolder)) {}

Font& UiResources::FontFor(FontFace face, float pixelSize, bool outline) {
    const int size = std::max(6, static_cast<int>(std::lround(pixelSize)));
    auto& font = fonts_[{face, size, outline}];
    if (!font) {
        // Whole-number division: size 30 gets a stroke of 2, and sizes below 24 get the minimum of
        // 1.
        const int stroke = outline ? std::max(1, size / 12) : 0;
        font =
            std::make_unique<Font>(theme_.FontFile(face), size, stroke, std::vector<std::string>{theme_.textFontFile});
    }
    return *font;
}

const Texture* UiResources::Picture(const std::string& file, glm::ivec2 pixelSize, TextureWrap wrap) {
    if (file.empty() || failed_.contains(file)) return nullptr;
    // Pictures are rasterised in steps of 16 pixels, so that a growing button does not remake its icon each frame.
    const glm::ivec2 size = IsSvg(file) ? glm::max((pixelSize + 15) / 16 * 16, glm::ivec2(16)) : glm::ivec2(0);
    // Other formats have size 0 here, so requests at different sizes share one entry; an SVG asked
    // for at 33 by 20 is keyed and rasterised as 48 by 32.
    auto& texture = pictures_[{file, size.x, size.y, wrap}];
    if (texture) return texture.get();
    const std::filesystem::path path = assetFolder_ / file;
    try {
        const Image image =
            IsSvg(file) ? Image::LoadSvgFile(path.string(), size.x, size.y) : Image::LoadFile(path.string());
        texture =
            std::make_unique<Texture>(image, TextureOptions{.filter = TextureFilter::LinearMipmaps, .wrap = wrap});
        return texture.get();
    } catch (const std::exception& error) {
        // The lookup above already inserted an empty entry under this key, so it is taken out
        // again.
        pictures_.erase({file, size.x, size.y, wrap});
        failed_.insert(file);
        Logger::Warn("Cannot show the picture " + path.string() + ": " + error.what());
        return nullptr;
    }
}

} // namespace engine
