#pragma once

#include "client/match/aim/local_ability_indicator.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>

namespace client {

class ShowHide;

/// A part of an aiming preview (its marker, its line) that shows only once the player really aims: while the
/// finger is still inside the pad's dead zone the current controls report no aim and the part stays hidden.
/// It hides and shows through the `ShowHide` on its own object (one that switches its drawings when it has none).
class HideInDeadzone : public engine::Component, public IAbilityIndicator {
public:
    BOOST_DESCRIBE_CLASS(HideInDeadzone, (), (), (), ())

    void InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) override;
    void UpdateIndicator(sim::Character* hero) override;
    void IndicatorComplete(sim::Character* hero, std::int32_t nextState) override;
    [[nodiscard]] bool Shown() const { return shown_; }

private:
    void SetShown(bool shown);
    engine::Handle<ShowHide> showHide_;
    bool shown_ = true;
};

} // namespace client
