#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/toggle.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <string>

namespace client {

/// A toggle with a label whose picture is tinted by its state (a mark beside the switch that lights while it is
/// on). The toggle, the picture and the label are the first of their kind among the object's children, found on
/// first use.
class LabeledToggle : public engine::Component {
public:
    glm::vec4 toggledColor{0.55f, 0.55f, 0.55f, 1};
    glm::vec4 untoggledColor{1, 1, 1, 1};
    BOOST_DESCRIBE_CLASS(LabeledToggle, (), (toggledColor, untoggledColor), (), ())

    std::string Text();
    void SetText(const std::string& text);
    bool IsOn();
    void SetIsOn(bool on);

protected:
    void Update() override;

private:
    engine::Toggle* GetToggle();
    engine::Text* GetLabel();

    engine::Handle<engine::Toggle> toggle;
    engine::Handle<engine::Text> text;
    engine::Handle<engine::ImageView> background;
};

} // namespace client
