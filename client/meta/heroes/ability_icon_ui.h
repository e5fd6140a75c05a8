#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/image_view.h"

#include <boost/describe.hpp>

#include <string>

namespace client::UI {

/// One ability's icon with a glow behind it, as the tutorial's copies of the hero page's ability buttons show it.
class AbilityIconUI : public engine::Component {
public:
    engine::Handle<engine::ImageView> abilityImage;
    engine::Handle<engine::Object> glowObj;
    BOOST_DESCRIBE_CLASS(AbilityIconUI, (), (abilityImage, glowObj), (), ())

    /// Shows the widget with `sprite` (a resource path; empty draws a blank icon).
    void SetSprite(const std::string& sprite);
    /// Lights or darkens the glow.
    void SetGlow(bool on);
    void Hide();
};

} // namespace client::UI
