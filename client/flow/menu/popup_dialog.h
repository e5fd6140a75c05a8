#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <string>

namespace client {

/// Marks the menu's main canvas, under which pop-ups are placed.
class MainCanvas : public Singleton<MainCanvas> {
public:
    BOOST_DESCRIBE_CLASS(MainCanvas, (), (), (), ())
};

/// A modal message pop-up, made from a template object.
class PopupDialog : public engine::Component {
public:
    engine::Handle<engine::Text> text; ///< The message label.
    BOOST_DESCRIBE_CLASS(PopupDialog, (), (text), (), ())

    /// A copy of this template under the main canvas; throws `std::logic_error` when there is no main canvas.
    PopupDialog& Instantiate() const;
    /// Sets the message.
    void Show(const std::string& message);
};

} // namespace client
