#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/scene/handle.h"

#include <vector>

namespace engine {
class Object;
}

namespace client {

/// The objects of the match scene that only the end of the game shows; the game's teardown calls `Show`.
class PostGameCamera : public Singleton<PostGameCamera> {
public:
    std::vector<engine::Handle<engine::Object>> enablePostGame;
    /// Activates every object of `enablePostGame` (destroyed ones are skipped).
    void Show();
};

} // namespace client
