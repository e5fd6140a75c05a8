#pragma once

#include "platform/engine/frame_renderer.h"
#include "platform/engine/gpu/canvas.h"
#include "platform/engine/gpu/image.h"
#include "platform/engine/gpu/lighting.h"
#include "platform/engine/gpu/renderer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class SceneCamera;

/// Draws a world's frame: every camera that draws into a texture, then the screen cameras by depth, each
/// showing the `Drawable`s on the layers it sees, then the overlay passes (the interface) on top through one
/// canvas. Without a screen camera the screen is filled with `background`. Before each frame it compiles the
/// programs that `WarmUpShaders` asked for and takes the toon settings of the `ToonShading` in force. Needs a
/// current GL context.
class SceneRenderer : public FrameRenderer {
public:
    /// Something drawn over the 3D view each frame, in pixels of a target `targetSize` large.
    using OverlayPass = std::function<void(World& world, Canvas& canvas, glm::ivec2 targetSize)>;

    /// `screenSize` gives the window's drawable size in pixels each frame.
    explicit SceneRenderer(std::function<glm::ivec2()> screenSize);

    void Render(World& world) override;
    /// Draws one frame into an offscreen target of `size` pixels and reads it back (screenshots, tests).
    Image RenderToImage(World& world, glm::ivec2 size);
    /// Adds a pass drawn after the ones added before it.
    void AddOverlay(OverlayPass pass) { overlays_.push_back(std::move(pass)); }

    Lighting lighting;
    glm::vec4 background{0.55f, 0.72f, 0.86f, 1};

private:
    void TakeSettings();
    void DrawFrame(World& world, glm::ivec2 size, const std::function<void()>& bindScreen);
    void DrawCamera(World& world, SceneCamera& camera, glm::ivec2 viewport);

    std::function<glm::ivec2()> screenSize_;
    Renderer renderer_;
    Canvas canvas_;
    std::vector<OverlayPass> overlays_;
    std::uint64_t toonVersion_ = 0;
};

} // namespace engine
