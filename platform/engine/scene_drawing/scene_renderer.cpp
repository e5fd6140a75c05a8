/*
 * Draws a frame in a fixed order: settings, cameras with textures, screen cameras, overlays.
 * `Render` and `RenderToImage` share `DrawFrame` and differ only in the target that their callback
 * binds, so an image shows the same passes as the window. Textures come first so that screen
 * cameras can show this frame's contents.
 */
#include "platform/engine/scene_drawing/scene_renderer.h"

#include "platform/engine/gpu/gl.h"
#include "platform/engine/gpu/render_texture.h"
#include "platform/engine/scene_drawing/drawable.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/scene_drawing/toon_shading.h"
#include "platform/engine/scene_drawing/warm_up_shaders.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace engine {

SceneRenderer::SceneRenderer(std::function<glm::ivec2()> screenSize) : screenSize_(std::move(screenSize)) {}

void SceneRenderer::Render(World& world) {
    // A window without area still gives a viewport of at least one pixel each way.
    const glm::ivec2 size = glm::max(screenSize_(), glm::ivec2(1));
    DrawFrame(world, size, [size] { RenderTexture::BindWindow(size); });
}

Image SceneRenderer::RenderToImage(World& world, glm::ivec2 size) {
    RenderTexture target(size.x, size.y, {.samples = 4});
    DrawFrame(world, size, [&] { target.Bind(); });
    return target.ReadPixels();
}

void SceneRenderer::DrawCamera(World& world, SceneCamera& camera, glm::ivec2 viewport) {
    if (camera.clear) {
        Renderer::Clear(camera.clearColour);
    } else {
        // Colours stay, so this camera draws over what earlier ones left, while their depths no
        // longer hide its objects.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    renderer_.Begin(camera.View(), lighting, viewport);
    for (Drawable* drawable : world.FindAll<Drawable>()) {
        if (!drawable->IsEnabled() || !camera.Sees(drawable->GetObject().layer)) continue;
        drawable->Submit(renderer_);
    }
    renderer_.End();
}

void SceneRenderer::TakeSettings() {
    if (const std::vector<Shading> requested = WarmUpShaders::TakeRequests(); !requested.empty())
        renderer_.WarmUp(requested);
    std::uint64_t version = 0;
    const ToonShaderManager* toon = ToonShading::Current(&version);
    // Both versions start at 0, so nothing is set until a `ToonShading` has been enabled.
    // Afterwards `SetToon` runs only when the version has moved, and a null holder brings back the
    // defaults.
    if (version == toonVersion_) return;
    toonVersion_ = version;
    renderer_.SetToon(toon != nullptr ? *toon : ToonShaderManager{});
}

void SceneRenderer::DrawFrame(World& world, glm::ivec2 size, const std::function<void()>& bindScreen) {
    TakeSettings();
    // By depth, and among equal depths in the order the cameras were made.
    std::vector<std::pair<std::pair<int, std::size_t>, SceneCamera*>> ordered;
    for (SceneCamera* camera : world.FindAll<SceneCamera>())
        if (camera->IsEnabled()) ordered.push_back({{camera->depth, ordered.size()}, camera});
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SceneCamera*> cameras;
    cameras.reserve(ordered.size());
    for (const auto& entry : ordered) cameras.push_back(entry.second);

    for (SceneCamera* camera : cameras) {
        // Also called for screen cameras, which lets them release a texture they no longer use.
        RenderTexture* target = camera->Target();
        if (!target) continue;
        target->Bind();
        DrawCamera(world, *camera, target->Size());
        // Multisampled drawing has to be resolved before a later pass can sample the texture.
        target->Resolve();
    }
    // The texture passes changed the bound target, so the screen is bound only after them.
    bindScreen();
    bool cleared = false;
    for (SceneCamera* camera : cameras) {
        if (camera->DrawsToTexture()) continue;
        // Only the first screen camera needs this: if it clears depth alone, it would otherwise
        // draw over whatever the target held before.
        if (!cleared && !camera->clear) Renderer::Clear(background);
        cleared = true;
        DrawCamera(world, *camera, size);
    }
    if (!cleared) Renderer::Clear(background);
    if (overlays_.empty()) return;
    canvas_.Begin(size);
    for (const OverlayPass& pass : overlays_) pass(world, canvas_, size);
    canvas_.End();
}

} // namespace engine
