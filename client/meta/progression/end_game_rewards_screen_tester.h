#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <string>

namespace client::UI {

/// A development stage for the rewards screen: a while after it is created it builds the screen from
/// `screen`, shows it and fills it with made-up gains, so that the reveal can be watched without playing a
/// match. `skirlane --rewards-tester` places one in the menus. The screen opens over the lobby, which it puts
/// away while it stands, as it stands after a match, and brings back once the screen has gone.
class EndGameRewardsScreenTester : public engine::Component {
public:
    bool victory = true;
    std::int32_t expBefore = 20;
    std::int32_t expGained = 60;
    std::int32_t medalsBefore = 0;
    std::int32_t medalsGained = 30;
    bool happyHour = true;
    float happyHourMultiplier = 0.5f;
    std::int32_t otherPartyMembers = 2;
    float xpPartyMultiplier = 0.1f;
    float medalsPartyMultiplier = 0.1f;
    std::string screen = "meta/screens/rewards_screen_end.json"; ///< The rewards screen's template.
    float delay = 4;                                             ///< Seconds from creation to the screen.
    BOOST_DESCRIBE_CLASS(EndGameRewardsScreenTester, (),
                         (victory, expBefore, expGained, medalsBefore, medalsGained, happyHour, happyHourMultiplier,
                          otherPartyMembers, xpPartyMultiplier, medalsPartyMultiplier, screen, delay),
                         (), ())

    /// Builds the screen, then shows and fills it as soon as it stands; false while it does not stand yet, and
    /// for good, with an error logged, when the template cannot be built.
    bool ShowRewards();
    bool Shown() const { return shown_; }

protected:
    void Update() override;

private:
    float waited_ = 0;
    bool built_ = false;
    bool shown_ = false;
    bool lobbyPutAway_ = false;
};

} // namespace client::UI
