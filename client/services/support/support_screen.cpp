/*
 * Builds a support mail from remote templates and hands it, or the support chat address, to the
 * shared address opener. For a mail, the subject and body templates are first filled from one
 * table of placeholders, then escaped, then joined into a mailto address. Configuration and
 * backend readers fall back to empty text, so a press works before either of them is ready.
 */
#include "client/services/support/support_screen.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/game_region.h"
#include "client/backend/remote_config_store.h"
#include "client/foundation/build_identity.h"
#include "client/services/support/url_opener.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <array>
#include <exception>

namespace client {

namespace {

// The pointer to member picks the field, so all the templates and addresses share one check; a
// field that is not set reads as "".
std::string ConfigText(std::optional<std::string> RemoteConfigData::* field) {
    if (!RemoteConfigStore::InstanceInitialized()) return {};
    return (RemoteConfigStore::Instance()->GetData().get()->*field).value_or("");
}

std::string FromBackend(std::string (BackendSingleton::*read)() const) {
    if (!BackendSingleton::InstanceInitialized()) return {};
    return (BackendSingleton::Instance()->*read)();
}

std::string BuildIdText() {
    try {
        return BuildId::GetBuildId();
    } catch (const std::exception&) {
        // A build id that cannot be read must not stop the player from writing to support.
        return "unknown";
    }
}

bool Unreserved(unsigned char c) {
    // Spelled out as ASCII ranges, so the result does not depend on the locale as std::isalnum
    // would.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '*';
}

} // namespace

// Each pair makes one pass that copies into a new string and goes on after the match, so a value
// holding its own placeholder does not loop: with X replaced by XY, "aXb" becomes "aXYb". Later
// pairs do scan the text that earlier pairs inserted, so the order of the table matters.
std::string SupportScreen::ReplaceVars(std::string input, const Replacements& replacements) {
    for (const auto& [placeholder, value] : replacements) {
        // An empty placeholder would match at every position without moving forward, and the loop
        // would not end.
        if (placeholder.empty()) continue;
        std::string out;
        std::size_t at = 0;
        for (std::size_t found; (found = input.find(placeholder, at)) != std::string::npos;
             at = found + placeholder.size())
            out.append(input, at, found - at).append(value);
        out.append(input, at);
        input = std::move(out);
    }
    return input;
}

std::string SupportScreen::EscapeURL(std::string_view input) {
    static constexpr std::array<char, 16> hex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string out;
    for (char ch : input) {
        // Where char is signed, a byte above 0x7F would be negative and c >> 4 would index outside
        // the table. The two bytes of "é", C3 and A9, become "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string SupportScreen::MailLink(const std::string& address, const std::string& subject, const std::string& body) {
    // Escaping keeps an "&" in the player's name or a line break in the body from ending the
    // field; a line break becomes "%0A".
    return "mailto:" + address + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(body);
}

SupportScreen::Replacements SupportScreen::PlayerReplacements(bool onPhone) {
    const auto region = GameRegion::LoadFromPreferences();
    return {
        {"<br>", "\n"},
        {"<display_name>", FromBackend(&BackendSingleton::GetDisplayName)},
        {"<user_id>", FromBackend(&BackendSingleton::GetUID)},
        {"<build_id>", BuildIdText()},
        {"<region>", region ? std::string(GameRegion::TagName(*region)) : "unknown"},
        {"<platform>", onPhone ? "Phone" : "LinuxPlayer"},
    };
}

void SupportScreen::InstantiateScreen() {
    send("support_pressed", {});
    // Copies the object this component sits on, since Close destroys its own object; the copy is
    // activated in case the source is hidden.
    engine::Instantiate(GetObject(), GetObject().Parent()).SetActive(true);
}

void SupportScreen::Close() {
    GetWorld().Destroy(GetObject());
}

void SupportScreen::ChatServerPressed() {
    send("support_chat_server_pressed", {});
    UrlOpener()(ConfigText(&RemoteConfigData::chatServerSupport));
}

void SupportScreen::EmailUsPressed() {
    send("support_email_pressed", {});
    // Placeholders are filled in before MailLink escapes the text: after escaping, "<br>" would
    // read "%3Cbr%3E" and no longer match.
    const Replacements table = PlayerReplacements(GetWorld().IsPhone());
    const std::string subject = ReplaceVars(ConfigText(&RemoteConfigData::supportSubject), table);
    const std::string body = ReplaceVars(ConfigText(&RemoteConfigData::supportBody), table);
    UrlOpener()(MailLink(ConfigText(&RemoteConfigData::supportEmail), subject, body));
}

} // namespace client
