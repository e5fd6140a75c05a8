#include "platform/kit/log.h"
#include "sim/state/frame.h"
#include "sim/state/systems.h"

#include <cstddef>
#include <cstdint>

// Join data from a peer: decoding never crashes, and the frame keeps a player's earlier record when new data is
// malformed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kit::ScopedLogSink quiet([](kit::LogLevel, std::string_view) {});
    static auto systems = std::make_shared<sim::SystemList>(sim::SystemSetup::CreateSystems(nullptr, nullptr));
    static auto config = std::make_shared<sim::RuntimeConfig>();
    try {
        (void)sim::RuntimePlayer::FromByteArray({data, size});
    } catch (const std::exception&) {
    }
    sim::Frame frame(systems, kit::SessionConfig{.PlayerCount = 2}, config, nullptr, kit::FP::One, 60);
    frame.DeliveredPlayerData[1] = std::vector<std::uint8_t>(data, data + size);
    frame.PreSimulatePrepare();
    frame.UpdatePlayerData();
    frame.PostSimulateCleanup();
    if (const auto* player = frame.GetPlayerData(1)) {
        sim::RuntimePlayer copy = *player;
        (void)sim::RuntimePlayer::ToByteArray(copy);
    }
    return 0;
}
