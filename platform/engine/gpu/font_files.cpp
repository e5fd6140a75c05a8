/*
 * Maps each role in the interface's theme to a font file by probing fixed Debian paths on disk,
 * with nothing cached between calls.
 */
#include "platform/engine/gpu/font_files.h"

#include <filesystem>
#include <initializer_list>
#include <stdexcept>

namespace engine {

namespace {

constexpr const char* UrwGothicDemi = "/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf"; // fonts-urw-base35
constexpr const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";            // fonts-dejavu-core
constexpr const char* DejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";   // fonts-dejavu-core

std::string FirstExisting(std::initializer_list<const char*> paths) {
    // List order is preference order: Display gets the Gothic file if present and falls back to
    // the bold DejaVu, while the text faces have a single candidate.
    for (const char* path : paths)
        if (std::filesystem::exists(path)) return path;
    throw std::runtime_error("No interface font installed: install fonts-dejavu-core (and fonts-urw-base35)");
}

} // namespace

std::string FindFontFile(FontFace face) {
    switch (face) {
    case FontFace::Display:
        return FirstExisting({UrwGothicDemi, DejaVuSansBold});
    case FontFace::Text:
        return FirstExisting({DejaVuSans});
    case FontFace::TextBold:
        return FirstExisting({DejaVuSansBold});
    }
    // Reached only by a value outside the enumerators, which gets the body text font.
    return FirstExisting({DejaVuSans});
}

} // namespace engine
