#pragma once

#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "client/flow/menu/tabbed_pages.h"
#include "client/services/analytics/event_sink.h"

#include <boost/describe.hpp>

#include <string>

namespace client::UI {

/// The feedback page, one tab of the menu's tabbed pages: it opens the feedback form of the remote
/// configuration's `feedbackLink` on the web, and is offered only while that link is set.
class Feedback : public Screen<Feedback>, public TabbedPage {
public:
    EventSink send = HubEventSink();
    BOOST_DESCRIBE_CLASS(Feedback, (Screen<Feedback>), (OpenFeedback, Leave), (), ())

    /// Sends "feedback_button" and opens the form.
    void OpenFeedback();
    /// Leaves the tabbed pages for the menus.
    void Leave();
    bool TabEnabled() const override;
    std::string AnimatorTrigger() const override { return "feedback"; }

    /// The configured form's address, "" when none.
    static std::string FeedbackLink();
};

} // namespace client::UI

namespace client {
/// The navigation state of the feedback page.
class FeedbackBehavior : public TabbedPagesBehavior<UI::Feedback> {};
} // namespace client
