/*
 * Start appends its shader variants to one process-wide list, and TakeRequests hands the whole
 * list over by a swap that leaves it empty.
 */
#include "platform/engine/graphics/warm_up_shaders.h"

namespace engine {

namespace {
std::vector<Shading>& Requests() {
    static std::vector<Shading> requests;
    return requests;
}
} // namespace

std::vector<Shading> WarmUpShaders::TakeRequests() {
    std::vector<Shading> taken;
    taken.swap(Requests());
    return taken;
}

void WarmUpShaders::Start() {
    Requests().insert(Requests().end(), shaderVariantCollection.begin(), shaderVariantCollection.end());
}

} // namespace engine
