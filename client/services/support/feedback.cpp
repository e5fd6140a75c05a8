/*
 * Opens the configured feedback form and ties the menu tab to whether a form is configured.
 */
#include "client/services/support/feedback.h"

#include "client/backend/remote_config_store.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/services/support/url_opener.h"

namespace client::UI {

std::string Feedback::FeedbackLink() {
    // A configuration that is not loaded and a link that is not set both give "", which hides the
    // tab.
    if (!RemoteConfigStore::InstanceInitialized()) return {};
    return RemoteConfigStore::Instance()->GetData()->feedbackLink.value_or("");
}

void Feedback::OpenFeedback() {
    send("feedback_button", {});
    UrlOpener()(FeedbackLink());
}

void Feedback::Leave() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->Cancel();
}

bool Feedback::TabEnabled() const {
    return !FeedbackLink().empty();
}

} // namespace client::UI
