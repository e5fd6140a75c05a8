#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk::test {

/// A certificate and its key in PEM, made for one test.
struct TestCertificate {
    std::string certificatePem;
    std::string keyPem;

    /// A self-signed certificate whose alternative names are `subjectAltNames` ("IP:127.0.0.1", "DNS:x").
    static TestCertificate Make(const std::string& commonName, const std::string& subjectAltNames);
};

/// What one SMTP client said to the server.
struct SmtpSession {
    bool tls = false;
    std::vector<std::string> commands; ///< Verbs in order ("EHLO", "STARTTLS", "AUTH", ...).
    std::string user;
    std::string password;
    std::string mailFrom;
    std::vector<std::string> recipients;
    std::string data; ///< The mail as sent, without the final dot line.
};

/// A small SMTP relay on 127.0.0.1 for tests: it offers STARTTLS (unless told not to) with the given
/// certificate, takes a PLAIN login and a mail, and records each session. It serves one client at a time on
/// its own thread and stops when destroyed.
class LoopbackSmtpServer {
public:
    LoopbackSmtpServer(const TestCertificate& certificate, bool offerStartTls = true);
    ~LoopbackSmtpServer();
    LoopbackSmtpServer(const LoopbackSmtpServer&) = delete;
    LoopbackSmtpServer& operator=(const LoopbackSmtpServer&) = delete;

    [[nodiscard]] std::uint16_t Port() const { return port_; }
    /// Stops serving and returns the sessions seen.
    std::vector<SmtpSession> Stop();
    /// The sessions ended so far, while serving on.
    [[nodiscard]] std::vector<SmtpSession> Sessions();

private:
    void Serve();
    void ServeClient(int fd);

    bool offerStartTls_;
    void* context_ = nullptr;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> client_{-1};
    std::mutex mutex_;
    std::vector<SmtpSession> sessions_;
    std::thread thread_;
};

} // namespace sdk::test
