#pragma once

#include "client/match/controls/input_module.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace client {

/// Keys and mouse: Q, X or the right button cast slot 0; W or Z slot 1; E or Space slot 2; R or Left Shift slot
/// 3; S slot 4, the first held in that order. Holding the left button walks toward the ground under the cursor.
/// Keys cast along the movement (or the facing); their length is the ability's tap length. A key tapped and let
/// go between two ticks still casts: the press is held until a tick has taken it.
class KeyboardMouseInput : public InputModule {
public:
    [[nodiscard]] bool inUse() const override { return inUse_; }

    BOOST_DESCRIBE_CLASS(KeyboardMouseInput, (), (), (), ())

    /// The casting keys as a player reads them, one sentence a slot, from the table that the input uses.
    static std::string KeysText();

protected:
    void ReadInput() override;

private:
    bool FiringStep();
    bool MovementStep();
    /// Casts `slot` in this frame's state.
    void Cast(int slot);

    bool inUse_ = false;
    std::optional<int> tappedSlot_;  ///< A slot pressed that no tick has seen yet.
    std::uint64_t tappedAtPoll_ = 0; ///< The poller's count when it was pressed.
};

} // namespace client
