#pragma once

#include "client/match/views/entity_view_updater.h"
#include "platform/engine/scene_drawing/scene_renderer.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {
class Font;
class Texture;
} // namespace engine

namespace client {

class SkillButton;

/// What the match draws over the 3D view: the touch controls while they are shown, and the game's own cursor. The
/// plates over the heroes are widgets of their own views; the pregame intro is a template of its own.
class MatchOverlay {
public:
    MatchOverlay();
    ~MatchOverlay();
    MatchOverlay(const MatchOverlay&) = delete;
    MatchOverlay& operator=(const MatchOverlay&) = delete;

    /// The pass to add to the scene renderer; it must not outlive this overlay.
    engine::SceneRenderer::OverlayPass Pass();
    /// The pass to add after the interface: the cursor, over everything.
    engine::SceneRenderer::OverlayPass CursorPass();
    void Draw(engine::World& world, engine::Canvas& canvas, glm::ivec2 size);

    /// How far (0 to 1) a revive has come after `activated` of `needed` seconds; 0 when nothing is needed.
    static float ReviveProgress(float activated, float needed);

private:
    void DrawTouchControls(engine::World& world, engine::Canvas& canvas, glm::ivec2 size);
    /// The cursor the game draws itself, over everything else of the overlay.
    void DrawCursor(engine::World& world, engine::Canvas& canvas, glm::ivec2 size);

    std::unique_ptr<engine::Font> font_;
    /// The icon of an ability, rasterised once at `pixels` square; null when it has none or it cannot be read.
    const engine::Texture* IconOf(std::int32_t ability, int pixels);
    /// An icon picture by its file under the content folder, rasterised once; null when it cannot be read.
    const engine::Texture* IconFile(const std::string& file, int pixels);
    /// One touch button in its `face` colour, with its icon and the cooldown marks it plays.
    void DrawSkillButton(engine::Canvas& canvas, const SkillButton& button, glm::vec3 face, glm::ivec2 size);
    /// The marks of presses on cooldown over `button`, drawn last so that the aiming pad never hides them.
    void DrawCooldownMarks(engine::Canvas& canvas, const SkillButton& button, glm::ivec2 size);

    const void* cursorOf_ = nullptr;
    std::unique_ptr<engine::Texture> cursorTexture_;
    std::unordered_map<std::int32_t, std::unique_ptr<engine::Texture>> icons_;
    std::unordered_map<std::string, std::unique_ptr<engine::Texture>> fileIcons_;
};

} // namespace client
