#pragma once

#include "content/bake/audio/song.h"

#include <cstdint>
#include <vector>

namespace bake {

/// Plays a song's arrangement into interleaved stereo 16-bit samples, whose end wraps into the start so that the
/// track loops without a seam; throws std::domain_error when it is silent or has no steps.
std::vector<std::int16_t> RenderSong(const Song& song);

} // namespace bake
