#pragma once

#include "content/bake/audio/sound_recipe.h"

#include <string>
#include <string_view>

namespace bake {

/// Reads a sound recipe from its YAML `text`; throws RecipeError naming `file`, the line and column, and why.
SoundRecipe ParseSoundRecipe(std::string_view text, const std::string& file);

} // namespace bake
