#include "client/meta/social/chat_bubble.h"

namespace client::UI::Chat {

void ChatBubble::ShowMessage(const std::string& message) {
    if (engine::Animator* bubble = animator.Get(); bubble && bubble->HasParameter(showTriggerName)) {
        bubble->SetTrigger(showTriggerName);
    } else {
        // An empty bubble stays hidden; a message shows it for a while.
        GetObject().SetActive(true);
        hide_.Cancel();
        hide_ = Invoke(showSeconds, [this] { GetObject().SetActive(false); });
    }
    if (engine::Text* widget = text.Get()) {
        widget->markup = false;
        widget->text = message;
    }
}

} // namespace client::UI::Chat
