#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/slider.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace sim {
struct Behavior_Health;
}

/// Health bars: the remaining health of an entity as a filled bar in segments of a fixed number of points, with
/// an under-health bar behind it that lingers at the old value for a moment after damage and then drains.
namespace client {

/// A slider drawn as a plain bar filled from the left over a dark track; no pointer moves it.
class BarGauge : public engine::Slider {
public:
    glm::vec4 fill{1.0f};
    glm::vec4 track{0, 0, 0, 0};
    float cornerRadius = 0; ///< Reference units.
    BOOST_DESCRIBE_CLASS(BarGauge, (engine::Slider), (fill, track, cornerRadius), (), ())

    void Draw(engine::UiPainter& painter, const engine::WidgetPlace& place) override;
    bool TakesPointer() const override { return false; }
};

/// The bar widget. Its segment markers are laid out in a row under `divisions`, their widths shared out in
/// proportion to their authored widths so that the row fills the bar whatever the maximum.
class HealthBar final : public engine::Component {
public:
    int divisionSize = 5; ///< Health points per segment.
    /// The template of one segment marker, instantiated per full segment.
    std::string divisionView;
    /// The always-present last segment, whose width shows the partial segment.
    engine::Handle<engine::Object> refLastDivision;
    /// The parent of the segment markers.
    engine::Handle<engine::Object> divisions;
    engine::Handle<engine::Slider> healthSlider;
    engine::Handle<engine::Slider> underHealthSlider;
    float underHealthFreezeTime = 0;      ///< Seconds the under-health bar waits after damage.
    float underHealthTransitionSpeed = 0; ///< Health points per second it then moves.
    engine::Handle<engine::ImageView> colorableImage;

    float underHealthTargetValue = 0;
    float underHealthValue = 0;
    float timeToHealthTransition = 0; ///< Seconds.
    std::optional<float> currentMax;

    BOOST_DESCRIBE_CLASS(HealthBar, (),
                         (divisionSize, divisionView, refLastDivision, divisions, healthSlider, underHealthSlider,
                          underHealthFreezeTime, underHealthTransitionSpeed, colorableImage),
                         (), ())

    /// The current health: damage freezes the under-health bar, healing lifts it at once.
    void UpdateHealth(float health);
    /// The maximum health; the segments are rebuilt only when it changed.
    void UpdateMaxHealth(float maxHealth);
    /// Tints the part of the bar meant for the owner's colour.
    void UpdateColor(glm::vec4 colour);
    /// Rebuilds the segment markers for a maximum of `maxHealth` points.
    void SetHealthDivisions(float maxHealth);
    /// Moves the under-health bar by one frame of `seconds`.
    void Step(float seconds);

protected:
    void Start() override;
    void Update() override;

private:
    /// Shares the width of `divisions` among the markers in proportion to their authored widths.
    void FitDivisions(float lastShare);
    std::optional<float> lastAuthoredWidth_;
    std::optional<float> markerAuthoredWidth_;
};

/// Feeds a `HealthBar` from the predicted frame every frame, and shows it while the entity has health.
class SimHealthBar final : public engine::Component {
public:
    enum class Mode : std::uint8_t {
        HealthComponent = 0, ///< The entity is itself a health behaviour's state.
        Character = 1,       ///< The entity carries a health behaviour.
    };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, HealthComponent, Character)

    Mode mode = Mode::Character;
    engine::Handle<HealthBar> healthBar;
    BOOST_DESCRIBE_CLASS(SimHealthBar, (), (mode, healthBar), (), ())

    /// The maximum a health state is measured against: its own, which grows with power-ups, else its template's;
    /// 0 when it has neither.
    [[nodiscard]] static float MaxOf(const sim::Behavior_Health& state);

protected:
    void Update() override;
};

} // namespace client
