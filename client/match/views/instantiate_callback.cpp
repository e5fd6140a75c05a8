#include "client/match/views/instantiate_callback.h"

#include "platform/engine/data/instantiate.h"
#include "platform/engine/scene/object.h"

namespace client {

void InstantiateCallback::Instantiate() {
    // Made beside the original first, so that leaving the parent keeps the world placement it had there.
    const engine::Object& original = GetObject();
    engine::Instantiate(original, original.Parent()).SetParent(nullptr, true);
}

void InstantiateCallback::OnAnimationEvent(std::string_view name) {
    if (name == "Instantiate") Instantiate();
}

} // namespace client
