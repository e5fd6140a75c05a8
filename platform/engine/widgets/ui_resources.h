#pragma once

#include "platform/engine/gpu/font.h"
#include "platform/engine/gpu/font_files.h"
#include "platform/engine/gpu/texture.h"
#include "platform/engine/widgets/theme.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

namespace engine {

/// The fonts and pictures widgets draw with, made on first use and kept: fonts by face, pixel size and
/// outline; PNG pictures by file; SVG pictures by file and pixel size, since they are rasterised to fit.
/// Picture files are found under the asset folder. Needs a current GL context.
class UiResources {
public:
    UiResources(Theme theme, std::filesystem::path assetFolder);

    const Theme& GetTheme() const { return theme_; }
    /// The font of `face` at `pixelSize` (rounded, at least 6); `outline` adds a stroke a twelfth as thick.
    Font& FontFor(FontFace face, float pixelSize, bool outline = false);
    /// The picture in `file` (relative to the asset folder) for a rectangle of `pixelSize`, or null when the
    /// file cannot be read; the failure is logged once per file. `wrap` Repeat makes a picture that tiles.
    const Texture* Picture(const std::string& file, glm::ivec2 pixelSize, TextureWrap wrap = TextureWrap::Clamp);

private:
    Theme theme_;
    std::filesystem::path assetFolder_;
    std::map<std::tuple<FontFace, int, bool>, std::unique_ptr<Font>> fonts_;
    std::map<std::tuple<std::string, int, int, TextureWrap>, std::unique_ptr<Texture>> pictures_;
    std::set<std::string, std::less<>> failed_;
};

} // namespace engine
