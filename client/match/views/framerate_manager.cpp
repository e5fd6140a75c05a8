/*
 * Fills the world clock's target frame rate at creation, treating zero or a negative value as
 * unset.
 */
#include "client/match/views/framerate_manager.h"

#include "platform/engine/world.h"

namespace client {

void FramerateManager::OnCreate() {
    engine::FrameClock& clock = GetWorld().Clock();
    if (clock.targetFrameRate > 0) return;
    clock.targetFrameRate = GetWorld().IsPhone() ? mobileFramerate : desktopFramerate;
}

} // namespace client
