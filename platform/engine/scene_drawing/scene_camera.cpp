/*
 * Derives the renderer's camera from the component's fields and its object's pose, and looks after
 * the optional render texture. The view is computed afresh on each call, so rays and projected
 * points agree with the fields and pose of that moment.
 */
#include "platform/engine/scene_drawing/scene_camera.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace engine {

Camera SceneCamera::View() const {
    Camera camera = projection == Projection::Perspective
                        ? Camera::Perspective(fovY, nearPlane, farPlane)
                        : Camera::Orthographic(orthographicHeight, nearPlane, farPlane);
    camera.fitAspect = fitAspect;
    const Object& object = GetObject();
    const glm::vec3 eye = object.Position();
    camera.LookAt(eye, eye + object.Forward(), object.Up());
    return camera;
}

Ray SceneCamera::ScreenToWorldRay(glm::vec2 screen, glm::vec2 viewportSize) const {
    return View().ScreenToWorldRay(screen, viewportSize);
}

std::optional<glm::vec3> SceneCamera::WorldToScreen(const glm::vec3& world, glm::vec2 viewportSize) const {
    return View().WorldToScreen(world, viewportSize);
}

RenderTexture* SceneCamera::Target() {
    if (!DrawsToTexture()) {
        // A camera switched back to the screen gives up its texture here.
        target_.reset();
        return nullptr;
    }
    // A new size replaces the texture, which ends the life of pointers returned earlier.
    if (!target_ || target_->Size() != glm::ivec2(textureWidth, textureHeight))
        target_ = std::make_unique<RenderTexture>(textureWidth, textureHeight,
                                                  RenderTextureOptions{.samples = std::max(samples, 0)});
    return target_.get();
}

SceneCamera* SceneCamera::Main(const World& world) {
    SceneCamera* main = nullptr;
    for (SceneCamera* camera : world.FindAll<SceneCamera>()) {
        if (!camera->IsEnabled() || camera->DrawsToTexture()) continue;
        // The strict comparison keeps the first camera found among equal depths, which is also the
        // one `SceneRenderer` draws first.
        if (!main || camera->depth < main->depth) main = camera;
    }
    return main;
}

} // namespace engine
