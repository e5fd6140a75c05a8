#pragma once

#include "platform/sdk/mail_sender.h"

#include <cstdint>
#include <memory>
#include <string>

namespace client {

/// The dashboard's sender of plain-text report mails through one SMTP relay: STARTTLS is required, the relay's
/// certificate must verify and name the host, and only then does the login (`senderAddress`, `password`) go over.
class SendMail {
public:
    std::string senderAddress; ///< The From address and the login's user name.
    std::string smtpAddress;   ///< The relay host.
    std::int32_t port = 587;
    std::string password; ///< Never logged.

    /// `caFile` holds the certificates to trust (PEM); empty trusts the system's own. Throws
    /// std::invalid_argument for a sender that is no address, a relay that is no host or a port out of range.
    SendMail(std::string senderAddress, std::string smtpAddress, std::int32_t port, std::string password,
             std::string caFile = {});

    /// Sends `body` under `subject` to the comma-separated addresses of `to` and returns once the relay has taken
    /// it; throws `sdk::MailError` (or std::invalid_argument for bad addresses) otherwise.
    void Send(const std::string& to, const std::string& subject, const std::string& body) const;

private:
    std::unique_ptr<sdk::MailSender> sender_;
};

} // namespace client
