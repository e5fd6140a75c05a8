/*
 * Multiplies a written limit by the build's factor and by the machine's current load per core,
 * read afresh at each call.
 */
#include "tests/journeys/wait_limit.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <thread>

namespace journey {

double LoadStretch() {
    std::ifstream file("/proc/loadavg");
    double load = 0;
    if (!(file >> load)) return 1;
    // hardware_concurrency may give 0 when the count is unknown; the 1 keeps the division valid.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(load / cores, 1.0, 4.0);
}

std::chrono::milliseconds Stretched(std::chrono::milliseconds limit) {
    const double stretch = BuildStretch * LoadStretch();
    return std::chrono::milliseconds(static_cast<std::int64_t>(static_cast<double>(limit.count()) * stretch));
}

} // namespace journey
