#pragma once

#include "client/match/views/entity_view_updater.h"
#include "client/match/views/health_bar.h"
#include "platform/engine/graphics/scene_renderer.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {
class Font;
class Texture;
} // namespace engine

namespace client {

class SkillButton;

/// What the match draws over the 3D view: each hero's nameplate and health bar above its head (an ally's
/// clamped to the screen edge, shrinking and fading the farther off screen it is), the touch controls while they
/// are shown, and the pregame intro's title, player cards and battle banner.
class MatchOverlay {
public:
    MatchOverlay();
    ~MatchOverlay();
    MatchOverlay(const MatchOverlay&) = delete;
    MatchOverlay& operator=(const MatchOverlay&) = delete;

    /// The pass to add to the scene renderer; it must not outlive this overlay.
    engine::SceneRenderer::OverlayPass Pass();
    /// The pass to add after the interface: the pregame intro, which covers the HUD while it runs, and the cursor.
    engine::SceneRenderer::OverlayPass IntroPass();
    void Draw(engine::World& world, engine::Canvas& canvas, glm::ivec2 size);

    /// The size (0 to 1] of an overlay whose anchor lies `overflow` viewport units off screen (x already scaled by
    /// the aspect ratio).
    static float Scaling(glm::vec2 overflow, float falloffFactor);
    /// How far (0 to 1) a revive has come after `activated` of `needed` seconds; 0 when nothing is needed.
    static float ReviveProgress(float activated, float needed);

private:
    void DrawHeroes(engine::World& world, engine::Canvas& canvas, glm::ivec2 size);
    void DrawTouchControls(engine::World& world, engine::Canvas& canvas, glm::ivec2 size);
    void DrawIntro(engine::World& world, engine::Canvas& canvas, glm::ivec2 size);
    /// The cursor the game draws itself, over everything else of the overlay.
    void DrawCursor(engine::World& world, engine::Canvas& canvas, glm::ivec2 size);

    std::unique_ptr<engine::Font> font_;
    std::unique_ptr<engine::Font> titleFont_;
    /// The icon of an ability, rasterised once at `pixels` square; null when it has none or it cannot be read.
    const engine::Texture* IconOf(std::int32_t ability, int pixels);
    /// An icon picture by its file under the content folder, rasterised once; null when it cannot be read.
    const engine::Texture* IconFile(const std::string& file, int pixels);
    /// One touch button in its `face` colour, with its icon and the cooldown marks it plays.
    void DrawSkillButton(engine::Canvas& canvas, const SkillButton& button, glm::vec3 face, glm::ivec2 size);

    std::unordered_map<sim::EntityRef, HealthBar, EntityRefHash> bars_;
    const void* cursorOf_ = nullptr;
    std::unique_ptr<engine::Texture> cursorTexture_;
    std::unordered_map<std::int32_t, std::unique_ptr<engine::Texture>> icons_;
    std::unordered_map<std::string, std::unique_ptr<engine::Texture>> fileIcons_;
};

} // namespace client
