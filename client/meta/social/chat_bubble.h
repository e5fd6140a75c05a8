#pragma once

#include "platform/engine/animation/animator.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/delayed_call.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <string>

namespace client::UI::Chat {

/// A speech bubble over a hero or a party slot.
class ChatBubble : public engine::Component {
public:
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Animator> animator;
    std::string showTriggerName = "Show";
    /// Without an animator the bubble shows itself for this long, then hides.
    float showSeconds = 4;
    BOOST_DESCRIBE_CLASS(ChatBubble, (), (text, animator, showTriggerName, showSeconds), (), ())

    void ShowMessage(const std::string& message);

private:
    engine::DelayedCall hide_;
};

} // namespace client::UI::Chat
