/*
 * Checks the port, gathers the relay's settings in the constructor and builds one mail sender from
 * them, through which every later Send goes.
 */
#include "client/services/dashboard/send_mail.h"

#include "platform/sdk/clock.h"

#include <stdexcept>
#include <utility>

namespace client {

SendMail::SendMail(std::string sender, std::string relay, std::int32_t relayPort, std::string secret,
                   std::string caFile)
    : senderAddress(std::move(sender)), smtpAddress(std::move(relay)), port(relayPort), password(std::move(secret)) {
    // Must come before the narrowing to 16 bits below, which would turn 65561 into port 25.
    if (port <= 0 || port > 65535) throw std::invalid_argument("No SMTP port " + std::to_string(port));
    // Static because the sender lives on after this constructor returns, when a plain local clock
    // would be gone.
    static sdk::SystemClock clock;
    sdk::MailSettings settings;
    settings.senderAddress = senderAddress;
    settings.smtpHost = smtpAddress;
    settings.port = static_cast<std::uint16_t>(port);
    settings.caFile = std::move(caFile);
    sender_ = std::make_unique<sdk::MailSender>(std::move(settings), password, clock);
}

void SendMail::Send(const std::string& to, const std::string& subject, const std::string& body) const {
    sender_->Send(to, subject, body);
}

} // namespace client
