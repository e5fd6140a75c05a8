#pragma once

#include "client/services/analytics/event_sink.h"
#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace client {

/// The support screen: a pre-filled mail to support carrying the player's name, id, build, region and platform,
/// or the players' chat server. Addresses and templates come from the remote configuration.
class SupportScreen : public engine::Component {
public:
    using Replacements = std::vector<std::pair<std::string, std::string>>;

    EventSink send = HubEventSink();
    BOOST_DESCRIBE_CLASS(SupportScreen, (), (InstantiateScreen, Close, ChatServerPressed, EmailUsPressed), (), ())

    /// Sends "support_pressed" and places a shown copy of this screen's object beside it.
    void InstantiateScreen();
    void Close();
    void ChatServerPressed();
    void EmailUsPressed();

    /// Replaces every placeholder in table order over the whole text.
    static std::string ReplaceVars(std::string input, const Replacements& replacements);
    /// Percent-encodes the UTF-8 bytes, a space as "%20".
    static std::string EscapeURL(std::string_view input);
    /// "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body.
    static std::string MailLink(const std::string& address, const std::string& subject, const std::string& body);
    /// The placeholders of the mail templates and their values for this player, in replacement order.
    static Replacements PlayerReplacements(bool onPhone);
};

} // namespace client
