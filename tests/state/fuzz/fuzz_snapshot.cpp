/*
 * Feeds arbitrary bytes to the Deserialize of a long-lived four-player frame. Bytes that throw
 * must leave the checksum as it was before the first run; bytes that are accepted are written out,
 * read into a second frame and written again, and both images must match.
 */
#include "platform/kit/log.h"
#include "sim/state/frame.h"
#include "sim/state/systems.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A snapshot from another peer: it is read whole or refused, and a refused one leaves the frame as it was.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kit::ScopedLogSink quiet([](kit::LogLevel, std::string_view) {});
    static auto systems = std::make_shared<sim::SystemList>(sim::SystemSetup::CreateSystems(nullptr, nullptr));
    static auto config = std::make_shared<sim::RuntimeConfig>();
    static sim::Frame frame(systems, kit::SessionConfig{.PlayerCount = 4}, config, nullptr, kit::FP::One, 60);
    static const std::uint64_t pristine = frame.CalculateChecksum();
    try {
        frame.Deserialize({data, size});
    } catch (const std::exception&) {
        if (frame.CalculateChecksum() != pristine) std::abort();
        return 0;
    }
    const auto written = frame.Serialize();
    sim::Frame fresh(systems, kit::SessionConfig{.PlayerCount = 4}, config, nullptr, kit::FP::One, 60);
    fresh.Deserialize(written);
    if (fresh.Serialize() != written) std::abort();
    frame.CopyFrom(fresh);
    sim::Frame blank(systems, kit::SessionConfig{.PlayerCount = 4}, config, nullptr, kit::FP::One, 60);
    // The frame outlives this run, so blank contents go back in; otherwise the next refused input
    // would be compared with a stale checksum.
    frame.CopyFrom(blank);
    return 0;
}
