#pragma once

#include "client/match/cameras/transposer.h"
#include "client/match/controls/screen_area.h"
#include "platform/engine/input/input.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>

#include <array>

namespace engine {
class VirtualCamera;
}

namespace client {

/// Zooms the game camera with two fingers or the mouse wheel, tilting it as it zooms, and eases a slight
/// zoom-in back to the default once the fingers let go. Sits on the game virtual camera (`c`) beside its
/// `transposer`, whose follow offset it tilts; sizes are the orthographic view's height in metres.
class PinchZoom : public engine::Component {
public:
    float orthoZoomSpeed = 0.05f;          ///< Metres of view height per pixel of pinch.
    float scrollWheelZoomMultiplier = -40; ///< Pinch pixels per wheel notch; negative: rolling up zooms in.
    float snapZoomSpeed = 0.1f;            ///< Fraction of the way back per frame.
    float snapToDefaultDistance = 0.25f;   ///< Largest relative zoom-in that eases back.
    float orthoMinSize = 9;
    float orthoMaxSize = 30;
    float cameraLowestDip = -11;  ///< Follow offset x at the smallest size.
    float cameraHighestDip = -19; ///< Follow offset x at the default size.
    ScreenArea touchableArea{{0, 0}, {1e6f, 1e6f}};

    float closenessToDefaultDistance = 0; ///< The last relative distance from the default size.
    float deltaMagnitudeDiff = 0;         ///< This frame's pinch in pixels; positive zooms out.
    bool isPinchingInArea = false;        ///< Two fingers are held inside `touchableArea`.
    std::array<engine::Touch, 2> theTwoTouches{};
    engine::Handle<engine::VirtualCamera> c; ///< The virtual camera on this object, taken at start.
    engine::Handle<Transposer> transposer;   ///< Its follow part, holding the offset; taken at start.

    /// Both touches lie inside `touchableArea`.
    [[nodiscard]] bool isMultiTouchInTouchableArea(const std::array<engine::Touch, 2>& touches) const;
    /// One frame's zoom by `pinch` pixels (positive when the fingers close, zooming out).
    void Zoom(float pinch, bool pinchHeld);

    BOOST_DESCRIBE_CLASS(PinchZoom, (),
                         (orthoZoomSpeed, scrollWheelZoomMultiplier, snapZoomSpeed, snapToDefaultDistance, orthoMinSize,
                          orthoMaxSize, cameraLowestDip, cameraHighestDip),
                         (), ())

protected:
    void Start() override;
    void Update() override;

private:
    float orthoDefaultSize_ = 0;
    float cameraDefaultDip_ = 0;
    bool couldSnapBackToDefault_ = false;
    bool started_ = false;
};

} // namespace client
