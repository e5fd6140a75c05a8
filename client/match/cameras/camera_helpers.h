#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>

#include <vector>

namespace engine {
class Object;
class SceneCamera;
} // namespace engine

namespace client {

/// Keeps `dstCamera`'s lens equal to `sourceCamera`'s: projection, orthographic height, field of view and clip
/// planes, copied every frame once the cameras have moved.
class CameraCopy : public engine::Component {
public:
    engine::Handle<engine::SceneCamera> sourceCamera;
    engine::Handle<engine::SceneCamera> dstCamera;
    BOOST_DESCRIBE_CLASS(CameraCopy, (), (sourceCamera, dstCamera), (), ())

protected:
    void OnBeforeDraw() override;
};

/// Turns its object to look at `target` every frame, after the rest of the frame's work.
class CameraLookAt : public engine::Component {
public:
    engine::Handle<engine::Object> target;
    BOOST_DESCRIBE_CLASS(CameraLookAt, (), (target), (), ())

protected:
    void LateUpdate() override;
};

/// The objects of the match scene that only the end of the game shows; the game's teardown calls `Show`.
class PostGameCamera : public Singleton<PostGameCamera> {
public:
    std::vector<engine::Handle<engine::Object>> enablePostGame;
    /// Activates every object of `enablePostGame` (destroyed ones are skipped).
    void Show();
};

} // namespace client
