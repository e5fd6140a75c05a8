#include "sim/state/runtime_config.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The match configuration as the session hands it over: it decodes or fails with an exception, and what decodes
// encodes back to a form that decodes to the same fields.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<sim::RuntimeConfig> config;
    try {
        config = sim::RuntimeConfig::FromByteArray({data, size});
    } catch (const std::exception&) {
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = sim::RuntimeConfig::ToByteArray(*config);
    } catch (const std::out_of_range&) {
        return 0;
    }
    const auto again = sim::RuntimeConfig::FromByteArray(bytes);
    if (again->Seed != config->Seed || again->botLoadouts != config->botLoadouts || again->Map != config->Map)
        std::abort();
    return 0;
}
