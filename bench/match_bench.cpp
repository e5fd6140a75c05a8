#include "bench/client_frame.h"

namespace {

// One rendered frame of a local deathmatch of 15 heroes (the player and 14 bots) on the default baked arena at
// 720p: the simulation's ticks, the views, the hero views, the mode HUD, cameras, input and the overlay of
// nameplates and health bars.
void ClientFrame(benchmark::State& state) {
    client::LocalMatchOptions options;
    options.bots = 14;
    benchframe::MeasureClientFrames(state, options, 600);
}
BENCHMARK(ClientFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
