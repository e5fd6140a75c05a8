#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>

namespace sim {
class Singleplayer;
}

/// The goal panel of a scenario: what wins it and what loses it, the clock of its timed goal or time limit, and
/// how many of the foes it asks for are still up. Scenarios without goals (free play, the tutorials) show nothing.
namespace client {

class SingleplayerObjectiveText final : public engine::Component {
public:
    engine::Handle<engine::Text> goal;
    engine::Handle<engine::Text> status;
    /// Hidden while the scenario has no goals.
    engine::Handle<engine::Object> panel;

    BOOST_DESCRIBE_CLASS(SingleplayerObjectiveText, (), (goal, status, panel), (), ())

    /// The goal lines of `rules`: its objectives joined by " or ", then what loses it; empty without goals.
    static std::string GoalText(const sim::Singleplayer& rules);
    /// The clock of the timed goal or time limit that runs out first ("Time left 4:59", "Hold out 0:42"), then
    /// the foes still to knock out ("Enemies left: 3"), one per line; empty when neither applies.
    static std::string StatusText(const sim::Singleplayer& rules);

protected:
    void Update() override;

private:
    const sim::Singleplayer* shownFor_ = nullptr;
};

} // namespace client
