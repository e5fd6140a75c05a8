// The edge arrows' turning and sizing routines, on widgets of a world without a window.
#include "client/modes/hud/bomb_indicators.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using client::OffScreenIndicator;

// The expected angles equal atan2(x, -y) in degrees: (1, 1) gives atan2(1, -1) = 135. Length plays
// no part, as (-3, 3) gives -135 just as (-1, 1) would.
TEST(OffScreenArrow, TurnsArtDrawnPointingUpAlongTheDirection) {
    engine::World world;
    engine::Object& arrow = world.CreateObject("Arrow");
    auto& picture = arrow.AddComponent<engine::ImageView>();
    // Viewport axes run right and down: (0, -1) is up the screen, (1, 1) the bottom right corner.
    for (auto [direction, degrees] : {std::pair{glm::vec2(0, -1), 0.0f},
                                      {glm::vec2(1, 0), 90.0f},
                                      {glm::vec2(-1, 0), -90.0f},
                                      {glm::vec2(1, 1), 135.0f},
                                      {glm::vec2(-3, 3), -135.0f}}) {
        // One arrow serves all rows, so each call has to replace the turn before it. If turns
        // added up, left after right would end at 0 and not at -90.
        OffScreenIndicator::RotateToAlignWith(arrow, direction);
        EXPECT_NEAR(picture.rotation, degrees, 1e-3) << direction.x << ", " << direction.y;
        // The turn is held twice, in the picture and in the object's local rotation, and the two
        // must agree.
        EXPECT_NEAR(arrow.local.EulerDegrees().z, degrees, 1e-3);
    }
    // The last row left the arrow at -135. NaN needs its own case because it compares unequal to
    // everything, so a test for a zero vector alone would let it through.
    OffScreenIndicator::RotateToAlignWith(arrow, {0, 0});
    OffScreenIndicator::RotateToAlignWith(arrow, {std::numeric_limits<float>::quiet_NaN(), 1});
    EXPECT_NEAR(picture.rotation, -135, 1e-3) << "no direction keeps the last turn";
}

TEST(OffScreenArrow, SettingTheZAngleKeepsTheOtherTwo) {
    engine::World world;
    engine::Object& label = world.CreateObject("Label");
    // Three different angles, so that a call which clears or swaps the other axes can't pass
    // unnoticed.
    label.local.SetEulerDegrees({20, 30, 40});
    OffScreenIndicator::SetZRotation(label, -70);
    const glm::vec3 euler = label.local.EulerDegrees();
    EXPECT_NEAR(euler.x, 20, 1e-3);
    EXPECT_NEAR(euler.y, 30, 1e-3);
    EXPECT_NEAR(euler.z, -70, 1e-3);
}

TEST(OffScreenArrow, CanvasSizeIsTheLaidOutSpreadOfTheCorners) {
    engine::World world;
    auto& rect = world.CreateObject("Arrow").AddComponent<engine::RectTransform>();
    EXPECT_EQ(OffScreenIndicator::ScreenSpaceCanvasSize(rect), glm::vec2(0)) << "not laid out yet";
    // The position (1200, 40) must drop out of the result; only the size, 64 by 96, comes back.
    rect.SetLaidOut({{1200, 40}, {64, 96}});
    EXPECT_EQ(OffScreenIndicator::ScreenSpaceCanvasSize(rect), glm::vec2(64, 96));
}

} // namespace
