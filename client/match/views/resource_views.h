#pragma once

#include "client/match/views/entity_bound_views.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/slider.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

namespace engine {
class Object;
}

namespace client {

/// A slider drawn as a plain filled bar that no pointer moves: a gauge over a hero.
class GaugeBar : public engine::Slider {
public:
    glm::vec4 fill{0.45f, 0.85f, 1.0f, 1};
    glm::vec4 back{0.1f, 0.08f, 0.14f, 0.85f};
    BOOST_DESCRIBE_CLASS(GaugeBar, (engine::Slider), (fill, back), (), ())

    void Draw(engine::UiPainter& painter, const engine::WidgetPlace& place) override;
    bool TakesPointer() const override { return false; }
    bool DragsAtOnce() const override { return false; }
};

/// Shows what is left of a pool on its entity: the slider's value is the pool's remaining amount and its maximum
/// the pool's `max`; hidden (through the `ShowHide` on its own object) while the entity has no such pool.
class ResourceView : public EntityBoundView {
public:
    engine::Handle<engine::Slider> slider; ///< The first slider among the active children when not set.
    BOOST_DESCRIBE_CLASS(ResourceView, (), (slider), (), ())

    [[nodiscard]] bool Shown() const { return shown_; }

protected:
    void Update() override;
    /// The pool's remaining amount and maximum on the view's entity in the current frame; none without one.
    [[nodiscard]] virtual std::optional<std::pair<float, float>> Pool() = 0;

private:
    void SetShown(bool shown);
    bool shown_ = true;
};

/// The gauge of a hero's first `FPResource` pool (a guard, a shield).
class FPResourceView : public ResourceView {
public:
    BOOST_DESCRIBE_CLASS(FPResourceView, (ResourceView), (), (), ())

protected:
    [[nodiscard]] std::optional<std::pair<float, float>> Pool() override;
};

/// The gauge of a hero's `InvisibilityResource` pool (how long it can stay hidden).
class InvisibilityResourceView : public ResourceView {
public:
    BOOST_DESCRIBE_CLASS(InvisibilityResourceView, (ResourceView), (), (), ())

protected:
    [[nodiscard]] std::optional<std::pair<float, float>> Pool() override;
};

/// Registers the components above for the view templates.
void RegisterResourceViews();
/// Gives a hero's view its gauges: a panel over the hero, facing the camera, with a bar for each kind of pool that
/// shows while the hero has one.
void AddResourceGauges(engine::Object& heroView);

} // namespace client
