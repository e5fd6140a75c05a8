#pragma once

#include "content/bake/audio/sound_recipe.h"

#include <vector>

namespace bake {

/// Renders `voice` at `pitch` Hz, its gate held `gateSeconds` before the release: returns mono samples at the
/// bake's rate, release and echo tail included. Sounds pass the voice's own pitch; music passes each note's.
std::vector<double> RenderVoice(const Voice& voice, double pitch, double gateSeconds);

/// The seconds that `RenderVoice` yields for a gate of `gateSeconds`.
double VoiceSeconds(const Voice& voice, double gateSeconds);

} // namespace bake
