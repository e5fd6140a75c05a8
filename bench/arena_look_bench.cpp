#include "bench/client_frame.h"

namespace {

// One rendered frame of a local match of 15 heroes at 720p on each baked arena drawn in its theme's tiles:
// counters as in ClientFrame. Argument 0 is the map (0 Quarry, 1 Harbour, 2 Orchard).
void ClientFrameOnBakedArena(benchmark::State& state) {
    static const char* const maps[] = {"Quarry", "Harbour", "Orchard"};
    client::LocalMatchOptions options;
    options.bots = 14;
    options.map = maps[state.range(0)];
    state.SetLabel(maps[state.range(0)]);
    benchframe::MeasureClientFrames(state, options, 900);
}
BENCHMARK(ClientFrameOnBakedArena)->Unit(benchmark::kMillisecond)->Iterations(300)->DenseRange(0, 2);

} // namespace
