/*
 * Builds what the server tests run against: a throwaway certificate, a server on loopback and a
 * logged-in player. The server's constructor puts the catalogue and any certificate into the data
 * folder before it starts the server, so its endpoint can be used at once. A player logs in while
 * it is constructed and keeps a reference to the test loop, so the loop must outlive it. Failed
 * setup of a player throws, which ends the test there.
 */
#include "tests/server/test_server.h"

#include "server/backend/storage.h"
#include "server/rooms/match_relay.h"
#include "tests/server/small_catalogue.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace servertest {

void WriteTestCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key) {
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    X509* x509 = X509_new();
    // X.509 counts versions from zero: 2 means version 3, the one that allows the extensions added
    // below.
    X509_set_version(x509, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    // Starting an hour in the past keeps small clock differences from making the certificate not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600 * 24);
    X509_set_pubkey(x509, pkey);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, as a self-signed certificate needs.
    X509_set_issuer_name(x509, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
    for (const char* extension : {"IP:127.0.0.1", "CA:TRUE"}) {
        const int nid = std::string_view(extension).starts_with("IP") ? NID_subject_alt_name : NID_basic_constraints;
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &context, nid, extension);
        X509_add_ext(x509, ext, -1);
        // `X509_add_ext` stores a copy, so this one must still be freed.
        X509_EXTENSION_free(ext);
    }
    // The signature covers the names, dates and extensions, so it has to come after all of them.
    X509_sign(x509, pkey, EVP_sha256());
    FILE* certFile = fopen(certificate.c_str(), "w");
    PEM_write_X509(certFile, x509);
    fclose(certFile);
    FILE* keyFile = fopen(key.c_str(), "w");
    // No cipher and no passphrase: the key is written unencrypted, so it loads without a prompt.
    PEM_write_PrivateKey(keyFile, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    fclose(keyFile);
    X509_free(x509);
    EVP_PKEY_free(pkey);
}

RunningServer::RunningServer(bool tls, std::filesystem::path dataDir, std::optional<kit::RelaySettings> relay,
                             server::Limits limits)
    : tls_(tls) {
    // Only a folder made here is owned and removed. One given by the caller stays, so a later
    // server can be started on the same data.
    if (dataDir.empty()) {
        temp_ = std::make_unique<TempDir>();
        dataDir = temp_->Path();
    }
    dataDir_ = dataDir;
    WriteSmallCatalogue(dataDir_);
    server::ServerOptions options;
    options.dataDir = dataDir_;
    // Port 0 lets the system choose a free one, so servers can run side by side; `Port()` gives
    // the port in use.
    options.port = 0;
    options.limits = limits;
    if (tls) {
        WriteTestCertificate(dataDir_ / "test.crt", dataDir_ / "test.key");
        options.certificate = dataDir_ / "test.crt";
        options.privateKey = dataDir_ / "test.key";
    }
    // Without relay timings the server gets a null relay pointer.
    server_ = std::make_unique<server::Server>(options, relay ? std::make_unique<server::MatchRelay>(*relay)
                                                              : std::unique_ptr<server::MatchRelay>());
    server_->Start();
}

RunningServer::~RunningServer() {
    // Stops the server before the members go. `temp_` is declared ahead of `server_`, so the
    // folder is removed last.
    server_->Stop();
}

online::Endpoint RunningServer::Endpoint() const {
    online::Endpoint endpoint;
    endpoint.host = "127.0.0.1";
    endpoint.port = server_->Port();
    endpoint.tls = tls_;
    if (tls_) endpoint.caFile = (dataDir_ / "test.crt").string();
    endpoint.timeout = std::chrono::seconds(5);
    return endpoint;
}

Player::Player(TestLoop& testLoop, const RunningServer& server, const std::string& deviceId)
    : loop(testLoop), client(server.Endpoint(), server.ServerKey(), testLoop.Executor()) {
    auto login = loop.Await<online::Result<online::Session>>(
        [&](auto done) { client.AuthenticateDevice(deviceId, true, done); });
    if (!login.value) throw std::runtime_error("Login failed: " + login.error);
    session = *login.value;
}

std::string Player::Rpc(const std::string& name, const std::string& payload) {
    auto reply = loop.Await<online::Result<std::string>>([&](auto done) { client.Rpc(session, name, payload, done); });
    // A refusal becomes text, such as "ERROR 401", so a test can compare either outcome with a
    // single string.
    return reply.value ? *reply.value : "ERROR " + std::to_string(reply.status);
}

void Player::Write(const std::string& key, const std::string& text) {
    // The player's id serves as both collection and owner, so this writes only to the player's own
    // record.
    const online::StorageObject object{session.userId, key, session.userId, server::PlayerRecords::Jsonify(text)};
    ValueOf(loop.Await<online::Result<online::Done>>([&](auto done) { client.WriteStorage(session, {object}, done); }));
}

void Player::ConnectSocket() {
    socket = client.CreateSocket();
    // The handlers are in place before `Connect`, so events that arrive right after it are not
    // lost. They capture `this`, so the player must stay at its address while the socket lives.
    online::BackendSocket::Events events;
    events.notification = [this](online::Notification n) { notifications.push_back(std::move(n)); };
    events.presence = [this](online::PresenceEvent p) { presences.push_back(std::move(p)); };
    events.channelMessage = [this](online::ChannelMessage m) { messages.push_back(std::move(m)); };
    socket->SetEvents(std::move(events));
    // The completion gives an error text, and an empty one means connected.
    auto error = loop.Await<std::string>([&](auto done) { socket->Connect(session, done); });
    if (!error.empty()) throw std::runtime_error("Socket failed: " + error);
}

} // namespace servertest
