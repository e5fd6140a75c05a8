/*
 * Sends mails over SMTP with libcurl and finds the password for the login. `Send` composes the
 * whole mail first, so bad addresses or subjects throw before curl is touched; it then sets up a
 * new handle and lets curl pull the text through `ReadUpload`. The mail, the recipient list and
 * the error buffer are locals of `Send`, because curl reads or writes them until the transfer
 * returns. A `MailSender` only refers to its clock, which must outlive it.
 */
#include "platform/sdk/mail_sender.h"

#include "platform/kit/atomic_file.h"
#include "platform/sdk/host_name.h"
#include "platform/sdk/mail_message.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace sdk {
namespace {

bool IsHost(std::string_view host) {
    // Within brackets only hex digits, ":" and "." may stand, as in "[::1]". Anything else, "[]"
    // included, goes to `IsHostName`, which refuses brackets.
    if (host.size() <= 2 || host.front() != '[' || host.back() != ']') return IsHostName(host);
    for (const char c : host.substr(1, host.size() - 2)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'))
            return false;
    }
    return true;
}

void InitialiseCurl() {
    static std::once_flag once;
    // If the start fails, the exception leaves the flag unset, so the next mail tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw MailError("the mail library cannot start");
    });
}

struct Upload {
    std::string_view remaining;
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto& upload = *static_cast<Upload*>(user);
    // Curl calls this repeatedly: 40 bytes through a 16-byte buffer go as 16, 16 and 8. A return
    // of 0 means the end of the upload.
    const std::size_t length = std::min(size * count, upload.remaining.size());
    std::memcpy(buffer, upload.remaining.data(), length);
    upload.remaining.remove_prefix(length);
    return length;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// curl_easy_setopt is variadic and converts nothing, so `value` must already have the type that
// the option reads: long for numbers and switches, curl_off_t for the large size. Hence the 1L and
// the casts in `Send`.
template <class T>
void SetOption(CURL* curl, CURLoption option, T value) {
    if (curl_easy_setopt(curl, option, value) != CURLE_OK) throw MailError("the mail library refused a setting");
}

} // namespace

MailSender::MailSender(MailSettings settings, std::string password, const Clock& clock)
    : settings_(std::move(settings)), password_(std::move(password)), clock_(clock) {
    RequireMailAddress(settings_.senderAddress);
    // The host goes into the URL as it stands, so characters such as "/" or "@" must be kept out
    // here.
    if (!IsHost(settings_.smtpHost)) throw std::invalid_argument("the mail relay is not a host name");
    if (settings_.port == 0) throw std::invalid_argument("the mail relay's port cannot be 0");
}

MailSender::~MailSender() {
    // A plain memset just before the string dies could be optimised away; OPENSSL_cleanse is not.
    OPENSSL_cleanse(password_.data(), password_.size());
}

void MailSender::Send(std::string_view to, std::string_view subject, std::string_view body) {
    const MailMessage message{settings_.senderAddress, SplitMailAddresses(to), std::string(subject), std::string(body)};
    const std::string mail = ComposeMail(message, clock_.Now());
    InitialiseCurl();
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) throw MailError("the mail library cannot make a connection");
    std::unique_ptr<curl_slist, ListDeleter> recipients;
    for (const std::string& address : message.to) {
        curl_slist* longer = curl_slist_append(recipients.get(), ("<" + address + ">").c_str());
        if (longer == nullptr) throw MailError("out of memory for the recipients");
        // curl_slist_append returns the head of the list, which only the first call changes.
        // Resetting to the same head later would free the list still in use. On failure the old
        // list stays owned and is freed.
        if (!recipients) recipients.reset(longer);
    }
    const std::string url = "smtp://" + settings_.smtpHost + ":" + std::to_string(settings_.port);
    const std::string from = "<" + settings_.senderAddress + ">";
    char errorText[CURL_ERROR_SIZE] = {};
    Upload upload{mail};
    CURL* handle = curl.get();
    SetOption(handle, CURLOPT_URL, url.c_str());
    SetOption(handle, CURLOPT_PROTOCOLS_STR, "smtp");
    // CURLUSESSL_ALL fails the transfer when TLS cannot be had; CURLUSESSL_TRY would carry on in
    // plain text, login included.
    SetOption(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // This sets the lowest version accepted, not the only one.
    SetOption(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    SetOption(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes the certificate match the host name, which the peer check alone does not
    // do.
    SetOption(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) SetOption(handle, CURLOPT_CAINFO, settings_.caFile.c_str());
    SetOption(handle, CURLOPT_USERNAME, settings_.senderAddress.c_str());
    SetOption(handle, CURLOPT_PASSWORD, password_.c_str());
    SetOption(handle, CURLOPT_MAIL_FROM, from.c_str());
    SetOption(handle, CURLOPT_MAIL_RCPT, recipients.get());
    SetOption(handle, CURLOPT_UPLOAD, 1L);
    SetOption(handle, CURLOPT_READFUNCTION, ReadUpload);
    SetOption(handle, CURLOPT_READDATA, &upload);
    SetOption(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mail.size()));
    SetOption(handle, CURLOPT_ERRORBUFFER, errorText);
    SetOption(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.timeout.count()));
    // This limit covers the whole transfer, connecting included, so the two timeouts do not add
    // up.
    SetOption(handle, CURLOPT_TIMEOUT, static_cast<long>(settings_.timeout.count()));
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        // Curl does not fill the buffer for every error, so the general text for the code stands
        // in.
        const std::string reason = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        throw MailError("Mail to " + std::string(to) + " through " + settings_.smtpHost + " failed: " + reason);
    }
    spdlog::info("Mail \"{}\" sent to {} through {}", subject, to, settings_.smtpHost);
}

std::string LoadSmtpPassword(const std::filesystem::path& passwordFile, const char* (*lookup)(const char*)) {
    const char* fromEnvironment =
        lookup != nullptr ? lookup("SKIRLANE_SMTP_PASSWORD") : std::getenv("SKIRLANE_SMTP_PASSWORD");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    if (passwordFile.empty()) throw std::runtime_error("no SMTP password: set SKIRLANE_SMTP_PASSWORD");
    struct stat status{};
    // lstat looks at a symbolic link itself, and on Linux a link's mode is 0777, so a link fails
    // the check below.
    if (::lstat(passwordFile.c_str(), &status) != 0)
        throw std::runtime_error("no SMTP password: set SKIRLANE_SMTP_PASSWORD or write " + passwordFile.string());
    // Any permission bit for group or others is refused: 0600 and 0400 pass, 0640 does not.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw std::runtime_error(passwordFile.string() + " must be readable by its owner only");
    std::string text = kit::ReadSmallFile(passwordFile, 4096).value_or("");
    // Without a line break the search gives npos and the whole text is kept; "abc\r\n" gives
    // "abc".
    text = text.substr(0, text.find_first_of("\r\n"));
    if (text.empty()) throw std::runtime_error(passwordFile.string() + " holds no password");
    return text;
}

} // namespace sdk
