#pragma once

#include "client/services/analytics/event_sink.h"
#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

#include <string>

namespace client {

/// Opens the invitation to the players' chat server; in the lobby it is shown only when the remote
/// configuration names a chat server. Addresses go through the world's opener, which takes only web and mail
/// addresses.
class ChatServerButton : public engine::Component {
public:
    EventSink send = HubEventSink();
    BOOST_DESCRIBE_CLASS(ChatServerButton, (), (Pressed), (), ())
    void Pressed();

protected:
    void Update() override;
};

/// Opens one fixed web address.
class Weblink : public engine::Component {
public:
    std::string where = "https://www.example.com/";
    BOOST_DESCRIBE_CLASS(Weblink, (), (where, Open), (), ())
    void Open();
};

} // namespace client
