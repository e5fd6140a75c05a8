#include "platform/kit/crc64.h"

#include <benchmark/benchmark.h>
#include <boost/crc.hpp>

#include <cstring>
#include <vector>

namespace {

// The size of one frame's two blocks: the yardstick for everything that touches a whole frame.
constexpr std::size_t FrameBytes = 235'672;

std::vector<std::uint8_t> FrameSizedData() {
    std::vector<std::uint8_t> data(FrameBytes);
    std::uint32_t state = 1;
    for (auto& b : data) b = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    return data;
}

void Memcpy(benchmark::State& state) {
    const auto source = FrameSizedData();
    std::vector<std::uint8_t> target(FrameBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), FrameBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}
BENCHMARK(Memcpy);

void BoostCrc64(benchmark::State& state) {
    const auto data = FrameSizedData();
    for (auto _ : state) {
        boost::crc_optimal<64, 0xAD93D23594C935A9ull, 0, 0, true, true> crc;
        crc.process_bytes(data.data(), data.size());
        benchmark::DoNotOptimize(crc.checksum());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}
BENCHMARK(BoostCrc64);

void Crc64(benchmark::State& state) {
    const auto data = FrameSizedData();
    for (auto _ : state) benchmark::DoNotOptimize(kit::Crc64(data));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}
BENCHMARK(Crc64);

/// The portable form of the same CRC, sixteen table bytes a step: what runs where carry-less multiply does not.
void Crc64Tables(benchmark::State& state) {
    const auto data = FrameSizedData();
    for (auto _ : state) benchmark::DoNotOptimize(kit::Crc64In(kit::Crc64Form::Tables, data));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}
BENCHMARK(Crc64Tables);

} // namespace
