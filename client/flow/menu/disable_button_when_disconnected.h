#pragma once

#include "platform/engine/widgets/button.h"

#include <boost/describe.hpp>

#include <functional>

namespace client::UI {

/// Keeps the button on its object usable only while the realtime client sits in its lobby, checked when it
/// starts and on every frame.
class DisableButtonWhenDisconnected : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(DisableButtonWhenDisconnected, (), (), (), ())

    /// Where the lobby state comes from; the realtime connection installs it. Without one, buttons stay off.
    static void SetLobbyCheck(std::function<bool()> inLobby);

protected:
    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();

    engine::Handle<engine::Button> button;
};

} // namespace client::UI
