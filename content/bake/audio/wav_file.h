#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace bake {

/// Scales `samples` so that the loudest reaches `peakDecibels` dBFS and rounds them to 16 bits;
/// throws std::domain_error when all are silent, since there is nothing to scale, or when one is not a number.
std::vector<std::int16_t> ToPcm(std::span<const double> samples, double peakDecibels);

/// The bytes of a 16-bit PCM WAV file at the bake's rate; `interleaved` holds `channels` samples a frame.
/// Throws std::invalid_argument when the samples do not make whole frames.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> interleaved, int channels);

} // namespace bake
