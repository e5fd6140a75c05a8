#include "platform/engine/scene_drawing/warm_up_shaders.h"

#include <algorithm>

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
    // Asked twice before a renderer takes them, a shading is compiled once; the list stays as short as the
    // shadings even where no renderer draws.
    for (const Shading shading : shaderVariantCollection)
        if (std::ranges::find(Requests(), shading) == Requests().end()) Requests().push_back(shading);
}

} // namespace engine
