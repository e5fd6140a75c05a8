/*
 * Renders each layer, adds it into one mono buffer at its start offset, fades the end and scales
 * the result to 16 bits.
 */
#include "content/bake/audio/sound_renderer.h"

#include "content/bake/audio/voice_renderer.h"
#include "content/bake/audio/wav_file.h"

#include <algorithm>
#include <cmath>

namespace bake {

namespace {

constexpr double EndFadeSeconds = 0.004;

} // namespace

std::vector<std::int16_t> RenderSound(const SoundRecipe& recipe) {
    std::vector<double> mix;
    for (const Voice& layer : recipe.layers) {
        // The length includes the release, which RenderVoice adds back: 0.2 s with a 0.02 s
        // release holds the gate for 0.18 s.
        const double gate = std::max(0.0, layer.length - layer.envelope.release);
        const std::vector<double> samples = RenderVoice(layer, layer.pitch, gate);
        const auto offset = static_cast<std::size_t>(std::lround(layer.start * SampleRate));
        if (mix.size() < offset + samples.size()) mix.resize(offset + samples.size(), 0.0);
        for (std::size_t i = 0; i < samples.size(); ++i) mix[offset + i] += samples[i];
    }
    // 0.004 s is 176 samples; the last is scaled to 0.
    const auto fade = std::min(mix.size(), static_cast<std::size_t>(EndFadeSeconds * SampleRate));
    for (std::size_t i = 0; i < fade; ++i)
        mix[mix.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    return ToPcm(mix, recipe.peak);
}

} // namespace bake
