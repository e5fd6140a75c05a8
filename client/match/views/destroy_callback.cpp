/*
 * Destroys the component's object, either by a direct call or on an exactly matching "Destroy"
 * animation event.
 */
#include "client/match/views/destroy_callback.h"

#include "platform/engine/world.h"

namespace client {

void DestroyCallback::Destroy() {
    GetWorld().Destroy(GetObject());
}

void DestroyCallback::OnAnimationEvent(std::string_view name) {
    if (name == "Destroy") Destroy();
}

} // namespace client
