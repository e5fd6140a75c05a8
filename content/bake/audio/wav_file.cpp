/*
 * Scales floating-point samples to 16 bits and wraps such samples in a WAV file built in memory, a
 * 44-byte header followed by the data.
 */
#include "content/bake/audio/wav_file.h"

#include "content/bake/audio/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace bake {

namespace {

void PutText(std::vector<std::uint8_t>& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Lowest byte first whatever the host's order: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

std::vector<std::int16_t> ToPcm(std::span<const double> samples, double peakDecibels) {
    double loudest = 0;
    for (const double sample : samples) {
        // Checked before the maximum, because std::max would keep `loudest` when compared with a
        // NaN and so hide it.
        if (!std::isfinite(sample)) throw std::domain_error("it computes to a sample that is not a number");
        loudest = std::max(loudest, std::abs(sample));
    }
    if (loudest <= 1e-9) throw std::domain_error("it is silent");
    // At -20 dB the peak is a tenth of full scale: a loudest sample of 2 gives a gain of 0.1 *
    // 32767 / 2 = 1638.35, which takes it to 3277.
    const double gain = std::pow(10.0, peakDecibels / 20) * 32767 / loudest;
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (const double sample : samples)
        pcm.push_back(static_cast<std::int16_t>(std::clamp(std::lround(sample * gain), -32767L, 32767L)));
    return pcm;
}

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> interleaved, int channels) {
    if (channels <= 0 || interleaved.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("WAV samples do not make whole frames");
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    PutText(bytes, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data.
    PutLittleEndian(bytes, 36 + dataBytes, 4);
    PutText(bytes, "WAVEfmt ");
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2); // integer PCM
    PutLittleEndian(bytes, static_cast<std::uint32_t>(channels), 2);
    PutLittleEndian(bytes, SampleRate, 4);
    PutLittleEndian(bytes, SampleRate * blockAlign, 4);
    PutLittleEndian(bytes, blockAlign, 2);
    PutLittleEndian(bytes, 16, 2);
    PutText(bytes, "data");
    PutLittleEndian(bytes, dataBytes, 4);
    for (const std::int16_t sample : interleaved) PutLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

} // namespace bake
