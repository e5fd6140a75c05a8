#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

namespace client {

/// Sets the frame rate the game aims at when it is created: `mobileFramerate` on phones, `desktopFramerate`
/// elsewhere. A rate the player chose on the command line stays.
class FramerateManager : public engine::Component {
public:
    int mobileFramerate = 60;
    int desktopFramerate = 120;
    BOOST_DESCRIBE_CLASS(FramerateManager, (), (mobileFramerate, desktopFramerate), (), ())

protected:
    void OnCreate() override;
};

} // namespace client
