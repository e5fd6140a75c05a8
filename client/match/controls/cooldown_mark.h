#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

namespace client {

/// The mark that flashes over a touch button pressed while its ability cools down: a red ring that widens and
/// fades. The authored mark ("match/cooldown_mark.json") plays it with its animator, whose clip ends in the event
/// "Destroy" that removes the mark through its `DestroyCallback`. The overlay draws each mark from its object's
/// scale (the ring's size against the button) and `alpha`.
class CooldownMark : public engine::Component {
public:
    float alpha = 1; ///< Opacity, 0 to 1; animated.

    BOOST_DESCRIBE_CLASS(CooldownMark, (), (alpha), (), ())
};

} // namespace client
