#pragma once

#include "client/foundation/cached_string.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

/// One cooldown indicator per ability of the local hero: the ability's icon, a radial fill and the seconds
/// left with one decimal. The row is hidden while the local hero is dead or absent, between rounds, and while the
/// touch controls are shown, whose buttons carry the same icons and cooldowns.
namespace client {

class CooldownIndicator final : public engine::Component {
public:
    /// Seconds rounded to a number of decimal places, ties to even; equal when the rounded values are.
    struct CeilFloat {
        float friendlyPrecision = 0;
        CeilFloat() = default;
        CeilFloat(float fullPrecision, int decimalPlaces);
        [[nodiscard]] std::string ToString() const;
        friend bool operator==(const CeilFloat&, const CeilFloat&) = default;
    };

    engine::Handle<engine::ImageView> m_skillIcon;
    engine::Handle<engine::Text> text;
    /// The radial fill: its fill is the completion ratio, drawn while cooling down.
    engine::Handle<engine::ImageView> fill;
    engine::Handle<engine::Animator> animator;
    CachedString<CeilFloat> textValue;

    void SetCoolingDown(float remaining, float max);
    void SetOffCooldown();

    BOOST_DESCRIBE_CLASS(CooldownIndicator, (), (m_skillIcon, text, fill, animator), (), ())
};

class CooldownIndicators final : public engine::Component {
public:
    std::vector<engine::Handle<CooldownIndicator>> cooldownSpinners;
    bool roundEnd = false;
    std::vector<engine::Object*> activeChildren;
    std::vector<engine::Object*> activeChildrenPrev;
    std::vector<engine::Handle<engine::ImageView>> activeChildrenIcons;
    std::optional<std::vector<engine::Handle<engine::Object>>> cachedChildren;

    void Show();
    void Hide();
    void SetRoundEnd() { roundEnd = true; }
    void UnsetRoundEnd() { roundEnd = false; }

    BOOST_DESCRIBE_CLASS(CooldownIndicators, (), (), (), ())

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    kit::Subscription roundEnded_;
    kit::Subscription roundStarted_;
};

} // namespace client
