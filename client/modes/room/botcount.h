#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <cstdint>

namespace client {

/// The custom room's bot-count stepper: a count kept between a minimum (the mode's fewest bots) and a maximum
/// (the room's free places), shown as "{count}/{max} bots", remembering whether the player stepped it by hand
/// so that the room stops overwriting a picked count with its automatic fill.
class Botcount final : public engine::Component {
public:
    std::int32_t min = 0;
    std::int32_t max = 1000;
    std::int32_t count = 0;
    bool hasBeenManuallyChanged = false;
    engine::Handle<engine::Text> display;

    /// Lowers the count to the new maximum when it is above.
    void SetMax(std::int32_t value);
    /// Raises the count to the new minimum when it is below.
    void SetMin(std::int32_t value);
    [[nodiscard]] std::int32_t Count() const { return count; }
    /// Clamps into [min, max]; the maximum wins when the minimum is above it.
    void SetCount(std::int32_t value);
    /// The stepper's buttons: one more or one fewer, within the bounds, marking the count as picked by hand.
    void Increment();
    void Decrement();
    /// Back to the minimum and to the room's automatic fill.
    void Reset();
    [[nodiscard]] bool HasBeenManuallyChanged() const { return hasBeenManuallyChanged; }
    /// The label's text.
    [[nodiscard]] std::string Label() const;

    BOOST_DESCRIBE_CLASS(Botcount, (), (min, max, display, Increment, Decrement, Reset), (), ())

protected:
    void Start() override;
    void Update() override;
};

} // namespace client
