/*
 * Runs a scripted mail relay on its own thread. The constructor loads the certificate, binds a
 * port and starts Serve, which accepts one client at a time and hands it to ServeClient. That loop
 * reads lines through Connection, answers by verb and fills a local SmtpSession, which joins the
 * shared list under the mutex only when the conversation ends. Stop wakes the thread by shutting
 * the sockets down, joins it and then copies the list, so a conversation it cut short is included.
 */
#include "loopback_smtp_server.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace sdk::test {
namespace {

// The BIO keeps owning the memory it points to, so the copy has to be made before BIO_free.
std::string ReadBio(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

/// One client connection, plain at first and TLS after STARTTLS.
class Connection {
public:
    // The descriptor stays the caller's: Serve closes it after ServeClient has returned and this
    // object has freed its TLS state.
    explicit Connection(int fd) : fd_(fd) {}
    ~Connection() {
        if (ssl_ != nullptr) SSL_free(ssl_);
    }

    bool StartTls(SSL_CTX* context) {
        // Send and ReadLine switch to TLS as soon as ssl_ is set, even if the handshake then
        // fails, so the caller must end the conversation on false.
        ssl_ = SSL_new(context);
        SSL_set_fd(ssl_, fd_);
        // Plain bytes that arrived behind the STARTTLS line are dropped; otherwise they would be
        // read as commands sent under TLS.
        buffer_.clear();
        return SSL_accept(ssl_) == 1;
    }

    void Send(const std::string& line) {
        const std::string text = line + "\r\n";
        if (ssl_ != nullptr) {
            SSL_write(ssl_, text.data(), static_cast<int>(text.size()));
        } else {
            static_cast<void>(::send(fd_, text.data(), text.size(), MSG_NOSIGNAL));
        }
    }

    // Returns one line without its CRLF and keeps the rest for the next call: "NOOP\r\nQU" gives
    // "NOOP" and leaves "QU". No value means that the peer closed, the read failed or the receive
    // timeout ran out; an unfinished line is not returned.
    std::optional<std::string> ReadLine() {
        for (;;) {
            const std::size_t end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return line;
            }
            char chunk[4096];
            const int got = ssl_ != nullptr ? SSL_read(ssl_, chunk, sizeof chunk)
                                            : static_cast<int>(::recv(fd_, chunk, sizeof chunk, 0));
            if (got <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
    std::string buffer_;
};

// The decoder makes three bytes of every four characters and counts padding as zero bytes, so one
// is taken off per trailing '='. "AGEAYg==" decodes to 6 bytes and is cut to 4: NUL, a, NUL, b.
// Input the decoder rejects gives an empty string.
std::string DecodeBase64(const std::string& text) {
    std::string decoded(text.size(), '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return {};
    std::size_t size = static_cast<std::size_t>(length);
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;
    decoded.resize(size);
    return decoded;
}

// The first word in upper case, or the whole line if it has no space. MAIL and RCPT match by
// prefix, so "mail:x" also counts as MAIL.
std::string Verb(const std::string& line) {
    std::string verb = line.substr(0, line.find(' '));
    for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (verb.starts_with("MAIL")) return "MAIL";
    if (verb.starts_with("RCPT")) return "RCPT";
    return verb;
}

// "MAIL FROM:<a@b> SIZE=9" gives "a@b" and "<>" gives an empty string. Without a complete pair of
// brackets the whole line is returned, so a test sees what was sent.
std::string Address(const std::string& line) {
    const std::size_t open = line.find('<');
    const std::size_t close = line.find('>', open);
    return open == std::string::npos || close == std::string::npos ? line : line.substr(open + 1, close - open - 1);
}

} // namespace

TestCertificate TestCertificate::Make(const std::string& commonName, const std::string& subjectAltNames) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    Require(key != nullptr, "no key");
    X509* certificate = X509_new();
    // X.509 counts versions from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(certificate, 2);
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    // Subject and issuer are equal because the certificate signs itself. The name is copied here,
    // so the CN must already be in it.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // The CA constraint is there because the mail tests hand this same certificate to the client
    // as its trust file.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, subjectAltNames},
                                     std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        Require(extension != nullptr, "bad extension");
        // The certificate stores its own copy, so the extension still has to be freed here.
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers the names, dates, key and extensions, so signing must come after all of
    // them are set.
    Require(X509_sign(certificate, key, EVP_sha256()) > 0, "cannot sign");
    BIO* certificateBio = BIO_new(BIO_s_mem());
    BIO* keyBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certificateBio, certificate);
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    TestCertificate made{ReadBio(certificateBio), ReadBio(keyBio)};
    BIO_free(certificateBio);
    BIO_free(keyBio);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return made;
}

LoopbackSmtpServer::LoopbackSmtpServer(const TestCertificate& certificate, bool offerStartTls)
    : offerStartTls_(offerStartTls) {
    // TLS alerts written to a client that has gone would otherwise end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    Require(context != nullptr, "no TLS context");
    context_ = context;
    BIO* certificateBio = BIO_new_mem_buf(certificate.certificatePem.data(), -1);
    BIO* keyBio = BIO_new_mem_buf(certificate.keyPem.data(), -1);
    X509* x509 = PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    // The context takes its own references, so both objects can be freed below. The key is set
    // second and is refused if it does not belong to the certificate.
    Require(SSL_CTX_use_certificate(context, x509) == 1 && SSL_CTX_use_PrivateKey(context, key) == 1, "bad pair");
    X509_free(x509);
    EVP_PKEY_free(key);
    BIO_free(certificateBio);
    BIO_free(keyBio);

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Require(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "cannot bind");
    Require(::listen(listener_, 4) == 0, "cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    // The address was bound with port 0, which lets the kernel pick a free port; getsockname has
    // just filled in which one.
    port_ = ntohs(address.sin_port);
    // Started last, since Serve uses the listener and the TLS context at once.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackSmtpServer::~LoopbackSmtpServer() {
    // The thread must have ended before the context is freed, because ServeClient builds its TLS
    // sessions from it.
    Stop();
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::vector<SmtpSession> LoopbackSmtpServer::Stop() {
    // Only the first call shuts down and joins; a later one, such as the destructor's after an
    // explicit Stop, just copies the sessions.
    if (!stopping_.exchange(true)) {
        ::shutdown(listener_, SHUT_RDWR);
        // Ends a read that ServeClient may be blocked in; without it the join could wait for the
        // ten-second timeout.
        if (const int client = client_.load(); client >= 0) ::shutdown(client, SHUT_RDWR);
        // Joining before the close keeps the listener's number from being reused while Serve may
        // still accept on it.
        thread_.join();
        ::close(listener_);
    }
    std::scoped_lock lock(mutex_);
    return sessions_;
}

std::vector<SmtpSession> LoopbackSmtpServer::Sessions() {
    std::scoped_lock lock(mutex_);
    return sessions_;
}

void LoopbackSmtpServer::Serve() {
    while (!stopping_) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        // A client that stalls cannot hold the test for long.
        const timeval timeout{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        client_ = fd;
        // Serve publishes client_ and then reads stopping_, while Stop sets stopping_ and then
        // reads client_. At least one side sees the other's write, so a client accepted during
        // Stop is either shut down or not served.
        if (!stopping_) ServeClient(fd);
        client_ = -1;
        ::close(fd);
    }
}

void LoopbackSmtpServer::ServeClient(int fd) {
    Connection connection(fd);
    SmtpSession session;
    const auto record = [&] {
        std::scoped_lock lock(mutex_);
        sessions_.push_back(session);
    };
    connection.Send("220 loopback ESMTP");
    while (const auto line = connection.ReadLine()) {
        const std::string verb = Verb(*line);
        session.commands.push_back(verb);
        if (verb == "EHLO" || verb == "HELO") {
            // A hyphen after the code announces another line, a space marks the last one. STARTTLS
            // is no longer offered once TLS is on.
            connection.Send("250-loopback");
            if (offerStartTls_ && !session.tls) connection.Send("250-STARTTLS");
            connection.Send("250 AUTH PLAIN");
        } else if (verb == "STARTTLS" && offerStartTls_ && !session.tls) {
            connection.Send("220 ready for TLS");
            if (!connection.StartTls(static_cast<SSL_CTX*>(context_))) break;
            session.tls = true;
        } else if (verb == "AUTH") {
            // "AUTH PLAIN " has 11 characters, so the login follows at index 11. If the client
            // sent none, the 334 prompt asks for it on the next line.
            std::string response = line->size() > 11 ? line->substr(11) : std::string();
            if (response.empty()) {
                connection.Send("334 ");
                response = connection.ReadLine().value_or("");
            }
            const std::string plain = DecodeBase64(response);
            // A PLAIN login is an identity, a user and a password separated by NULs. For NUL
            // "dash" NUL "pw" the NULs are at 0 and 5, which gives user "dash" and password "pw".
            const std::size_t first = plain.find('\0');
            const std::size_t second = plain.find('\0', first + 1);
            if (first != std::string::npos && second != std::string::npos) {
                session.user = plain.substr(first + 1, second - first - 1);
                session.password = plain.substr(second + 1);
            }
            connection.Send("235 2.7.0 accepted");
        } else if (verb == "MAIL") {
            session.mailFrom = Address(*line);
            connection.Send("250 ok");
        } else if (verb == "RCPT") {
            session.recipients.push_back(Address(*line));
            connection.Send("250 ok");
        } else if (verb == "DATA") {
            connection.Send("354 go ahead");
            while (const auto dataLine = connection.ReadLine()) {
                // The dot line ends the mail and is not recorded. A lost connection also ends this
                // loop, and the part received so far is kept.
                if (*dataLine == ".") break;
                session.data += *dataLine + "\r\n";
            }
            connection.Send("250 queued");
        } else if (verb == "QUIT") {
            connection.Send("221 bye");
            break;
        } else if (verb == "RSET" || verb == "NOOP") {
            connection.Send("250 ok");
        } else {
            connection.Send("502 not here");
        }
    }
    // Every way out of the loop leads here, so a client that leaves before logging in still counts
    // as one session.
    record();
}

} // namespace sdk::test
