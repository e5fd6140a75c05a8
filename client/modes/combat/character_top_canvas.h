#pragma once

#include "client/match/lazy_get_component.h"
#include "client/match/views/character_overlay.h"
#include "client/match/views/circle_fill_indicator.h"
#include "client/match/views/entity_view_root.h"
#include "client/modes/combat/health_bar.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/widget.h"
#include "sim/state/entities.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneCamera;
}

namespace sim {
class Bomb;
}

/// The small world-space canvas over every hero: its nameplate, its health bar and three rings that fill with the
/// hero's revive of a fallen team-mate, its bomb planting and its bomb defusing, read from the predicted frame every
/// frame. An ally's canvas can be held on screen: it follows its hero, but when the hero leaves the view it stays
/// inside the viewport and shrinks and fades the farther the hero is off screen. Where the names of heroes close
/// together would print over each other, the name of the hero farther from the camera fades out until they part;
/// the player's own name never does.
/// The hero's view (`CharacterManager`) builds the canvas, names and colours it, shows or hides it and picks
/// clamping or not.
namespace client {

class CharacterTopCanvasUpdater final : public CharacterOverlay {
public:
    engine::Handle<CircleFillIndicator> reviveIndicator;
    engine::Handle<CircleFillIndicator> bombPlantIndicator;
    engine::Handle<CircleFillIndicator> bombDefuseIndicator;
    engine::Handle<engine::Text> nameplate; ///< Optional.
    engine::Handle<HealthBar> healthBar;    ///< Optional.
    /// How fast the canvas shrinks with its hero's distance off screen.
    float offscreenSizeFalloffFactor = 2;
    /// The canvas's local position when it started; none before.
    std::optional<glm::vec3> initialLocalPosition;
    /// The canvas's own rectangle and the group fading the whole overlay, taken when it starts.
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::WidgetGroup> canvasGroup;
    /// The hero's view root above the canvas: which character it is over.
    LazyGetComponent<EntityViewRoot> entityViewRoot = LazyGetComponent<EntityViewRoot>::InParent();

    /// The viewport in normalised coordinates.
    static constexpr glm::vec2 viewportMin{0, 0};
    static constexpr glm::vec2 viewportMax{1, 1};

    void UpdateName(const std::string& name) override;
    /// Tints the three rings and the health bar.
    void UpdateColor(glm::vec4 colour) override;
    /// Places, scales and fades the canvas so that it stays on screen; nothing before it started.
    void ClampToScreen() override;
    /// Undoes the clamping: the canvas back over its hero at full size; nothing before it started.
    void ResetPosition() override;

    /// The largest revive ratio among the resurrection points this hero is activating; none when it activates none.
    [[nodiscard]] std::optional<float> ReviveProgress();
    /// The largest planting (defusing) ratio of the hero's active plant (defuse) inputs; none without one.
    [[nodiscard]] std::optional<float> BombPlantProgressRatio();
    [[nodiscard]] std::optional<float> BombDefuseProgressRatio();

    /// The bomb behaviour template of a bomb object in the current frame; null at the first missing step.
    [[nodiscard]] static const sim::Bomb* GetBombTemplate(sim::EntityRefActiveObject bomb);
    /// The size (0, 1] for a canvas anchored at `position`: 1 on screen, e^(-distance off screen × `factor`),
    /// the distance measured in viewport heights. 1 without a camera.
    [[nodiscard]] static float Scaling(glm::vec3 position, float factor);
    /// Where the centre of `rect` must go, in viewport coordinates, so that the whole rectangle stays inside the
    /// viewport when it is wanted at `position`; when it is wider than the viewport the upper bound wins.
    [[nodiscard]] static glm::vec2 ClampedViewportPosition(const engine::Object& rect, glm::vec3 position);
    /// Where the main camera's ray through viewport point `viewport` crosses the horizontal plane at `height`;
    /// non-finite for a ray parallel to it, none without a camera.
    [[nodiscard]] static std::optional<glm::vec3> ViewportPositionToWorldPosition(glm::vec2 viewport, float height);
    [[nodiscard]] static glm::vec2 Mul(glm::vec2 a, glm::vec2 b) { return a * b; }

    /// Where a shown nameplate lies on the screen (pixels): its letters and the bars under them, and how deep in
    /// the view its hero stands (0 at the near plane to 1 at the far one).
    struct NameplatePlace {
        engine::Rect rect;
        float depth = 0;
    };
    /// Which of `plates` give way, into `yields` (one entry each): going from the nearest hero outward (equal
    /// depths in list order), a plate that overlaps a plate still shown is hidden.
    static void YieldingNameplates(const std::vector<NameplatePlace>& plates, std::vector<bool>& yields);
    /// Seconds a nameplate takes to fade out as it gives way, and to come back.
    static constexpr float NameplateFadeSeconds = 0.15f;
    /// How much of the bars stays while their plate gives way.
    static constexpr float YieldedBarAlpha = 0.3f;
    /// The canvas of resource gauges that a hero's view carries under this one, counted and dimmed with the plate.
    static constexpr const char* GaugesName = "Gauges";
    /// The smallest rectangle holding both; an empty one adds nothing.
    [[nodiscard]] static engine::Rect Spanning(const engine::Rect& a, const engine::Rect& b);

    BOOST_DESCRIBE_CLASS(CharacterTopCanvasUpdater, (),
                         (reviveIndicator, bombPlantIndicator, bombDefuseIndicator, nameplate, healthBar,
                          offscreenSizeFalloffFactor),
                         (), ())

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// The nameplate's letters, health bar and shown gauges on the screen as last laid out, and its hero's depth
    /// in the view of `camera`; none while the name is empty or was never laid out.
    [[nodiscard]] std::optional<NameplatePlace> Nameplate(const engine::SceneCamera& camera) const;
    /// Fades the name out and dims the bars while the plate overlaps the plate of a hero nearer the camera or of
    /// the player's own hero, and brings them back after.
    void YieldNameplate();
    /// The hero this canvas is over, from the view it stands in.
    [[nodiscard]] sim::EntityRef Hero();
    /// The best ratio of the active inputs of class `Input`.
    template <class Input>
    [[nodiscard]] std::optional<float> BombInputRatio(bool plant);
    std::optional<float> metresPerUnit_;
    /// Whether the last clamping moved the canvas away from over its hero, which its gauges do not follow.
    bool awayFromHero_ = false;
    /// How far the clamped canvas may stand from over its hero and still count its gauges.
    static constexpr float AwayFromHeroMetres = 0.1f;
    /// Fades the name alone when it gives way; the nameplate's own group, added when the template has none.
    engine::Handle<engine::WidgetGroup> nameplateGroup_;
    /// Dims the health bar with the name; the bar's own group, added when the template has none.
    engine::Handle<engine::WidgetGroup> healthBarGroup_;
    /// The canvases active now, whose names may cross; held weakly, as a world may go without disabling them.
    static std::vector<engine::Handle<CharacterTopCanvasUpdater>> active_;
};

/// The world corners of a UI rectangle in a world-space canvas, and tests against them.
struct UiRectExtensions {
    /// Bottom-left, top-left, top-right, bottom-right; filled by every call.
    static std::array<glm::vec3, 4> corners;
    static glm::vec3 WorldMin(const engine::Object& rect);
    static glm::vec3 WorldMax(const engine::Object& rect);
    static glm::vec3 WorldSize(const engine::Object& rect);
    /// x in [min x, max x), y in [min y, max y) and, unless `ignoreZ`, z in [min z, max z).
    static bool Contains(const engine::Object& rect, glm::vec3 position, bool ignoreZ);

private:
    static void Fill(const engine::Object& rect);
};

/// The direct children of an object, in order.
struct TransformExtensions {
    static std::vector<engine::Object*> Children(const engine::Object& transform);
};

} // namespace client
