#pragma once

#include "platform/sdk/clock.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sdk {

/// Where and how mail goes out. The password is not a setting: see `LoadSmtpPassword`.
struct MailSettings {
    std::string senderAddress; ///< The From address and the login's user name.
    std::string smtpHost;      ///< The relay: a host name, an IPv4 address or a bracketed IPv6 address.
    std::uint16_t port = 587;
    std::string caFile; ///< Certificates to trust, in PEM; empty for the system's own.
    std::chrono::seconds timeout{60};
};

/// A mail that did not go out; the text never holds the password.
class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Sends plain-text mails through an SMTP relay. The connection must turn to TLS (STARTTLS) before anything
/// else is said, the relay's certificate must verify against the trusted ones and name the host, and only
/// then does the login go over; a relay that fails any of this gets nothing.
class MailSender {
public:
    /// Throws std::invalid_argument for a sender that is no address or a host that is no host name.
    MailSender(MailSettings settings, std::string password, const Clock& clock);
    ~MailSender();
    MailSender(const MailSender&) = delete;
    MailSender& operator=(const MailSender&) = delete;

    /// Sends `body` under `subject` to the comma-separated addresses in `to`, and returns once the relay has
    /// taken it. Throws std::invalid_argument for bad addresses or a subject with a line break, and
    /// `MailError` when the relay cannot be reached, fails verification or refuses the mail.
    void Send(std::string_view to, std::string_view subject, std::string_view body);

    [[nodiscard]] const MailSettings& Settings() const { return settings_; }

private:
    MailSettings settings_;
    std::string password_;
    const Clock& clock_;
};

/// The SMTP password: the environment variable SKIRLANE_SMTP_PASSWORD when it is set and not empty, else the
/// first line of `passwordFile` (kept out of the repository), which must be readable by its owner only.
/// `lookup` reads the environment. Throws std::runtime_error when neither gives a password.
std::string LoadSmtpPassword(const std::filesystem::path& passwordFile, const char* (*lookup)(const char*) = nullptr);

} // namespace sdk
