#pragma once

#include "content/bake/audio/song.h"

#include <string>
#include <string_view>

namespace bake {

/// Reads a music recipe from its YAML `text`; throws RecipeError naming `file`, the line and column, and why.
///
/// A pattern's notes are steps separated by spaces: a note name ("E5", "F#3", chords as "C4+E4+G4"), "x" for
/// the instrument's own pitch, "." for a rest and "-" to hold the note before; "|" marks bars and is skipped.
Song ParseSong(std::string_view text, const std::string& file);

} // namespace bake
