/*
 * Tests mail from its text up to delivery: recipient lists, body encoding, headers, the password
 * source, then whole sends to a loopback relay. The MailTest fixture gives each delivery test a
 * temporary folder, a fixed clock and a new self-signed certificate, which the relay serves and
 * the sender gets as its trust file. The tests stop the relay before they look at its sessions,
 * since a session is recorded only when its conversation has ended.
 */
#include "loopback_smtp_server.h"
#include "platform/sdk/mail_message.h"
#include "platform/sdk/mail_sender.h"
#include "sdk_test_support.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

using namespace sdk;
using sdk::test::FixedClock;
using sdk::test::LoopbackSmtpServer;
using sdk::test::TempFolder;
using sdk::test::TestCertificate;
using sdk::test::WriteText;

TEST(MailMessage, SplitsAndChecksRecipientLists) {
    EXPECT_EQ(SplitMailAddresses("ops@example.com"), std::vector<std::string>{"ops@example.com"});
    EXPECT_EQ(SplitMailAddresses(" a@example.com ,b@example.com"),
              (std::vector<std::string>{"a@example.com", "b@example.com"}));
    // The refused lists are, in turn: nothing, an empty item after a comma, no @, no local part,
    // no domain, two @, a line break that smuggles in a header, a display name and an inner space.
    // Spaces around an address are trimmed, as the list above shows.
    for (const std::string_view refused : {"", "a@example.com,", "plain", "@example.com", "a@", "a@b@c",
                                           "a@example.com\r\nBcc: x@evil", "Name <a@example.com>", "a b@example.com"})
        EXPECT_THROW(SplitMailAddresses(refused), std::invalid_argument) << refused;
}

TEST(MailMessage, EncodesBodiesAsQuotedPrintableLines) {
    // Line ends become CRLF, and a last one is added only where it is missing. Escaped are '=',
    // bytes beyond ASCII, a space before a line end and a dot at the start of a line, which SMTP
    // could take for the end of the mail. The two bytes C3 A9 thus become =C3=A9.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Log:\n\nline", "Log:\r\n\r\nline\r\n"},
        {"crlf\r\nkept\r\n", "crlf\r\nkept\r\n"},
        {"a=b", "a=3Db\r\n"},
        {"trailing \nblank", "trailing=20\r\nblank\r\n"},
        {".\n.hidden end", "=2E\r\n=2Ehidden end\r\n"},
        {"caf\xc3\xa9", "caf=C3=A9\r\n"},
        {"", "\r\n"},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(EncodeQuotedPrintable(text), encoded) << text;
    // 200 characters without a break have to be folded. The loop measures from one CRLF to the
    // next, so the limit of 76 leaves out the CRLF itself.
    const std::string encoded = EncodeQuotedPrintable(std::string(200, 'x'));
    for (std::size_t start = 0, end; (end = encoded.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 76u);
}

TEST(MailMessage, ComposesHeadersAndRefusesInjectedOnes) {
    const FixedClock clock;
    MailMessage message{"dash@example.com", {"a@example.com", "b@example.com"}, "Service Dashboard Fixed", "Log:"};
    const std::string mail = ComposeMail(message, clock.now);
    EXPECT_NE(mail.find("Date: Tue, 5 Mar 2024 09:07:00 +0000\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("From: dash@example.com\r\nTo: a@example.com, b@example.com\r\n"), std::string::npos);
    EXPECT_NE(mail.find("Subject: Service Dashboard Fixed\r\n"), std::string::npos);
    // The empty line parts headers from body, and the match at the end shows that nothing follows
    // the encoded body.
    EXPECT_TRUE(mail.ends_with("\r\n\r\nLog:\r\n"));
    // A subject beyond ASCII travels as an encoded word: the six bytes 47 72 C3 BC C3 9F are
    // R3LDvMOf in Base64.
    message.subject = "Gr\xc3\xbc\xc3\x9f";
    EXPECT_NE(ComposeMail(message, clock.now).find("Subject: =?UTF-8?B?R3LDvMOf?=\r\n"), std::string::npos);
    // Written out as it stands, this line break would start a Bcc header of its own, so composing
    // must throw.
    message.subject = "Failure\r\nBcc: someone@evil.example";
    EXPECT_THROW(ComposeMail(message, clock.now), std::invalid_argument);
}

TEST(SmtpPassword, ComesFromTheEnvironmentOrAnOwnerOnlyFile) {
    const TempFolder folder;
    const auto file = folder.Path() / "smtp_password";
    // These lookups take the place of the process environment, so the result does not depend on
    // variables set where the test runs.
    const auto withPassword = [](const char*) -> const char* { return "from-env"; };
    const auto without = [](const char*) -> const char* { return nullptr; };
    const auto empty = [](const char*) -> const char* { return ""; };
    EXPECT_EQ(LoadSmtpPassword(file, withPassword), "from-env");
    EXPECT_THROW(LoadSmtpPassword(file, without), std::runtime_error);
    WriteText(file, "from-file\nsecond line\n");
    // The content is usable, but the group may read it, so the file must be refused on its mode
    // alone.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_THROW(LoadSmtpPassword(file, without), std::runtime_error);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    // An empty variable counts as unset, so the file is read, and only its first line is the
    // password.
    EXPECT_EQ(LoadSmtpPassword(file, empty), "from-file");
    EXPECT_THROW(LoadSmtpPassword({}, without), std::runtime_error);
}

namespace {

struct MailTest : ::testing::Test {
    TempFolder folder;
    FixedClock clock;
    TestCertificate trusted = TestCertificate::Make("relay", "IP:127.0.0.1");

    // The counter gives each certificate a file of its own, ca-0.pem, ca-1.pem and so on, so a
    // test can write several.
    std::string WriteCaFile(const TestCertificate& certificate) {
        const auto path = folder.Path() / ("ca-" + std::to_string(files++) + ".pem");
        WriteText(path, certificate.certificatePem);
        return path.string();
    }

    MailSender Sender(std::uint16_t port, const std::string& caFile) {
        return MailSender({.senderAddress = "dash@example.com",
                           .smtpHost = "127.0.0.1",
                           .port = port,
                           .caFile = caFile,
                           .timeout = std::chrono::seconds{10}},
                          "s3cret-pass", clock);
    }

    int files = 0;
};

} // namespace

TEST_F(MailTest, SendsOverStartTlsWithTheLoginAfterVerifyingTheRelay) {
    std::ostringstream logged;
    const auto previous = spdlog::default_logger();
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(logged)));
    LoopbackSmtpServer server(trusted);
    Sender(server.Port(), WriteCaFile(trusted))
        .Send("ops@example.com, oncall@example.com", "Service Dashboard Failure - RealtimeJoinRoomTest",
              "Log:\n\n[3/5/2024 9:07:00 AM] RealtimeJoinRoomTest(2.417): FAILURE\n.\n");
    const auto sessions = server.Stop();
    // Restored before the first ASSERT, which returns from the test on failure and would leave
    // spdlog writing to a stream that no longer exists.
    spdlog::set_default_logger(previous);
    ASSERT_EQ(sessions.size(), 1u);
    const auto& session = sessions[0];
    EXPECT_TRUE(session.tls);
    ASSERT_GE(session.commands.size(), 4u);
    EXPECT_EQ(session.commands[0], "EHLO");
    EXPECT_EQ(session.commands[1], "STARTTLS") << "nothing is said before TLS but the greeting";
    EXPECT_EQ(session.user, "dash@example.com");
    EXPECT_EQ(session.password, "s3cret-pass");
    EXPECT_EQ(session.mailFrom, "dash@example.com");
    EXPECT_EQ(session.recipients, (std::vector<std::string>{"ops@example.com", "oncall@example.com"}));
    EXPECT_NE(session.data.find("Subject: Service Dashboard Failure - RealtimeJoinRoomTest\r\n"), std::string::npos);
    // The relay undoes the transport's dot-stuffing; the body's lone dot was escaped by the encoding.
    EXPECT_NE(
        session.data.find("\r\n\r\nLog:\r\n\r\n[3/5/2024 9:07:00 AM] RealtimeJoinRoomTest(2.417): FAILURE\r\n=2E"),
        std::string::npos)
        << session.data;
    EXPECT_EQ(logged.str().find("s3cret-pass"), std::string::npos);
    // Shows that the capture worked; with an empty log the check for the password would pass
    // without proving anything.
    EXPECT_NE(logged.str().find("Mail"), std::string::npos);
}

TEST_F(MailTest, ARelayThatCannotBeTrustedGetsNeitherLoginNorMail) {
    // Same name and address as `trusted` but another key, so only the check of the signer can
    // refuse it.
    const auto stranger = TestCertificate::Make("relay", "IP:127.0.0.1");
    const auto otherHost = TestCertificate::Make("relay", "DNS:relay.example.com");
    struct Case {
        const char* why;
        const TestCertificate& served;
        const TestCertificate& trusted;
        bool offerStartTls;
    };
    const Case cases[] = {
        {"a certificate signed by no trusted key", stranger, trusted, true},
        {"a certificate for another host", otherHost, otherHost, true},
        {"no STARTTLS offered", trusted, trusted, false},
    };
    for (const Case& test : cases) {
        LoopbackSmtpServer server(test.served, test.offerStartTls);
        try {
            Sender(server.Port(), WriteCaFile(test.trusted)).Send("ops@example.com", "subject", "body");
            // Reached only if Send returns. An exception other than MailError is not caught here
            // and fails the test as well.
            ADD_FAILURE() << test.why << ": the mail went out";
        } catch (const MailError& error) {
            EXPECT_EQ(std::string(error.what()).find("s3cret-pass"), std::string::npos) << test.why;
        }
        const auto sessions = server.Stop();
        // The sender has to connect before it can judge the relay, so one session is expected even
        // though no login follows.
        ASSERT_EQ(sessions.size(), 1u) << test.why;
        const auto& commands = sessions[0].commands;
        EXPECT_EQ(std::find(commands.begin(), commands.end(), "AUTH"), commands.end()) << test.why;
        EXPECT_TRUE(sessions[0].password.empty()) << test.why;
        EXPECT_TRUE(sessions[0].mailFrom.empty()) << test.why;
        EXPECT_TRUE(sessions[0].data.empty()) << test.why;
    }
}

TEST_F(MailTest, ASenderRefusesBadSettingsAndRecipientsBeforeConnecting) {
    const auto settings = [](std::string sender, std::string host) {
        MailSettings made;
        made.senderAddress = std::move(sender);
        made.smtpHost = std::move(host);
        return made;
    };
    EXPECT_THROW(MailSender(settings("not an address", "relay.example.com"), "p", clock), std::invalid_argument);
    // The host must be a bare name or address: a path, a user part, a port and a leading hyphen
    // are each refused. An IPv6 address in brackets is accepted, as checked below.
    for (const std::string_view host : {"", "relay.example.com/path", "user@relay", "relay:25", "-relay"})
        EXPECT_THROW(MailSender(settings("d@example.com", std::string(host)), "p", clock), std::invalid_argument)
            << host;
    EXPECT_NO_THROW(MailSender(settings("d@example.com", "[::1]"), "p", clock));
    LoopbackSmtpServer server(trusted);
    EXPECT_THROW(Sender(server.Port(), WriteCaFile(trusted)).Send("a@example.com\r\nRCPT TO:<b@x>", "s", "b"),
                 std::invalid_argument);
    // A served connection leaves a session even if the client says nothing, so an empty list shows
    // that the recipient was refused first.
    EXPECT_TRUE(server.Stop().empty());
}
