#pragma once

#include "client/match/controls/input_module.h"

#include <boost/describe.hpp>

namespace client {

/// Keys and mouse: Q, X or the right button cast slot 0; W or Z slot 1; E or Space slot 2; R or Left Shift slot
/// 3; S slot 4, the first held in that order. Holding the left button walks toward the ground under the cursor.
/// Keys cast along the movement (or the facing); their length is the ability's tap length.
class KeyboardMouseInput : public InputModule {
public:
    [[nodiscard]] bool inUse() const override { return inUse_; }

    BOOST_DESCRIBE_CLASS(KeyboardMouseInput, (), (), (), ())

protected:
    void Update() override;

private:
    bool FiringStep();
    bool MovementStep();

    bool inUse_ = false;
};

} // namespace client
