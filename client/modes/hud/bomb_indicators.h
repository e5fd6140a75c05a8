#pragma once

#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/rect_transform.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>
#include <vector>

/// The bomb mode's edge arrows toward the bomb and the bomb sites, and the bomb's own view.
namespace client {

/// Edge arrows: a world point off screen pins the arrow to the screen's edge, turned toward it.
class OffScreenIndicator {
public:
    /// The point projects inside the viewport, `margin` of the screen kept free on each side.
    [[nodiscard]] static bool ViewportContainsWorldPosition(glm::vec3 worldPosition, float margin = 0.02f);
    /// Places the arrow at the target's screen point clamped inside the screen, inset by half its size, and
    /// turns its picture toward a target outside the viewport.
    static void OrientTowards(engine::RectTransform& arrow, glm::vec3 worldPosition);
    /// Keeps labels inside a turned arrow upright: every picture below the objects is turned back to 0 degrees.
    static void KeepRightSideUp(const std::vector<engine::Handle<engine::Object>>& objects);
    /// The size in pixels of a widget's rectangle as last laid out: the spread of its corners along x and y; zero
    /// before its first layout.
    [[nodiscard]] static glm::vec2 ScreenSpaceCanvasSize(const engine::RectTransform& rect);
    /// Turns `object` by the signed angle in degrees from (0, -1) to `direction` (viewport axes, y downward), so
    /// that art drawn pointing up the screen points along the direction. A zero or non-finite direction is ignored.
    static void RotateToAlignWith(engine::Object& object, glm::vec2 direction);
    /// Keeps the object's x and y Euler angles and sets its z angle (degrees, clockwise on screen); the pictures on
    /// the object are drawn at that angle.
    static void SetZRotation(engine::Object& object, float degrees);
    /// A part of the viewport in fractions, (0, 0) top left.
    struct Area {
        glm::vec2 min{0};
        glm::vec2 max{0};
    };
    /// Slides arrow anchors (viewport fractions) apart along the edge they sit on, so that arrows of `size`
    /// (a fraction of the viewport) pointing the same way lie side by side instead of on top of each other.
    /// Earlier arrows keep their place; an arrow is moved toward the free side, staying inside the arrows' band
    /// and off the areas of `keepClear`.
    static void SpreadApart(std::vector<glm::vec2>& anchors, glm::vec2 size, const std::vector<Area>& keepClear = {});
    /// Moves an arrow anchor off every area it would cover with its half size `halfSize` (fractions): below an
    /// area in the upper half of the screen (the objective and its hint), above one in the lower half (the touch
    /// controls), staying inside the arrows' band.
    [[nodiscard]] static glm::vec2 ClearOf(glm::vec2 anchor, const std::vector<Area>& keepClear, glm::vec2 halfSize);
    /// The touch controls on screen, as areas; none without them.
    [[nodiscard]] static std::vector<Area> TouchControls();
    /// What the arrows keep clear of: the touch controls and the HUD's panels shown now.
    [[nodiscard]] static std::vector<Area> KeepClear();
    /// The half size (fractions) that arrows are kept clear with.
    static constexpr glm::vec2 clearHalfSize{0.025f, 0.045f};
};

/// A panel of the HUD that the edge arrows keep off while it is shown: the objective and its hint at the top left.
class ArrowKeepOut final : public engine::Component {
public:
    /// The shown panels of `world` as parts of the viewport, from their last layout.
    [[nodiscard]] static std::vector<OffScreenIndicator::Area> Shown(const engine::World& world);

    BOOST_DESCRIBE_CLASS(ArrowKeepOut, (), (), (), ())

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The panels enabled now, held weakly.
    static std::vector<engine::Handle<ArrowKeepOut>> active_;
};

class BombIndicatorForAttackers final : public engine::Component {
public:
    enum class State : std::int32_t { Dropped = 0, Carried = 1, Planted = 2 };
    struct Bomb {
        State state = State::Dropped;
        glm::vec3 position{0};
    };

    engine::Handle<engine::RectTransform> visuals;
    std::vector<engine::Handle<engine::ImageView>> coloredParts;
    std::vector<engine::Handle<engine::Object>> keepRightSideUp;

    /// The bomb as an attacker tracks it; none for defenders, outside play, and once defused or exploded.
    [[nodiscard]] static std::optional<Bomb> GetBomb();
    void SetColor(glm::vec4 color);

    BOOST_DESCRIBE_CLASS(BombIndicatorForAttackers, (), (visuals, coloredParts, keepRightSideUp), (), ())

protected:
    void Update() override;
};

class BombIndicatorForDefenders final : public engine::Component {
public:
    engine::Handle<engine::RectTransform> visuals;
    std::vector<engine::Handle<engine::Object>> keepRightSideUp;

    /// The planted bomb's position, for defenders.
    [[nodiscard]] static std::optional<glm::vec3> BombPosition();

    BOOST_DESCRIBE_CLASS(BombIndicatorForDefenders, (), (visuals, keepRightSideUp), (), ())

protected:
    void Update() override;
};

/// One arrow per bomb site, while the bomb is still to be planted.
class BombSiteIndicators final : public engine::Component {
public:
    std::string indicatorView;
    bool initialized = false;
    std::vector<glm::vec3> bombSites;
    std::vector<engine::Handle<engine::RectTransform>> indicators;

    [[nodiscard]] static bool ShouldShow();
    void HideAll();

    BOOST_DESCRIBE_CLASS(BombSiteIndicators, (), (indicatorView), (), ())

protected:
    void Update() override;

private:
    /// Keeps the shown arrows from covering each other.
    void SpreadShown(const std::vector<engine::RectTransform*>& shown) const;

    /// The letter of site i, as its collider names it.
    std::vector<std::string> siteLetters_;
};

/// The bomb's view: the pick-up marker while it lies on the ground, the model except while carried, and the
/// explosion once it goes off (removed again when a corrected frame takes the explosion back).
class BombView final : public engine::Component {
public:
    engine::Handle<engine::Object> defaultState;
    engine::Handle<engine::Object> pickupIndicator;
    std::string explosionView;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Object> explosion;

    BOOST_DESCRIBE_CLASS(BombView, (), (defaultState, pickupIndicator, explosionView, animator), (), ())

protected:
    void Update() override;
};

} // namespace client
