#pragma once

#include "platform/engine/widgets/button.h"

#include <boost/describe.hpp>

namespace client::UI {

/// Keeps the button on its object usable only while the realtime client sits in its lobby, checked when it
/// starts and on every frame.
class DisableButtonWhenDisconnected : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(DisableButtonWhenDisconnected, (), (), (), ())

protected:
    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();

    engine::Handle<engine::Button> button;
};

} // namespace client::UI
