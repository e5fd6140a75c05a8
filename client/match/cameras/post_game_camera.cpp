/*
 * Walks a list of handles and activates each object that still exists; the call can be repeated
 * without harm.
 */
#include "client/match/cameras/post_game_camera.h"

#include "platform/engine/scene/object.h"

namespace client {

void PostGameCamera::Show() {
    for (const engine::Handle<engine::Object>& shown : enablePostGame)
        if (engine::Object* object = shown.Get()) object->SetActive(true);
}

} // namespace client
