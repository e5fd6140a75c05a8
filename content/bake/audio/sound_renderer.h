#pragma once

#include "content/bake/audio/sound_recipe.h"

#include <cstdint>
#include <vector>

namespace bake {

/// Mixes a sound's layers into mono 16-bit samples at its peak, with a short fade at the very end so that a cut
/// echo never clicks; throws std::domain_error when it is silent.
std::vector<std::int16_t> RenderSound(const SoundRecipe& recipe);

} // namespace bake
