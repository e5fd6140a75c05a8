/*
 * Gives a profile its device token and hands the message the game was opened from to the
 * subscriber. The constructor loads the token or makes one, `ReadLaunchArguments` fills `opened_`,
 * and `Subscribe` queues one task that delivers both. The task works on copies taken when
 * `Subscribe` is called, so the launch arguments have to be read first for their message to
 * arrive.
 */
#include "platform/sdk/push_messages.h"

#include "platform/kit/atomic_file.h"
#include "platform/kit/hex.h"

#include <boost/json/parse.hpp>
#include <spdlog/spdlog.h>

#include <array>
#include <stdexcept>

namespace sdk {
namespace {

constexpr std::size_t TokenBytes = 32;
constexpr std::string_view MessageOption = "--push-message";

// Accepts exactly 64 lower-case hex digits, two for each of the 32 bytes. An upper-case digit or a
// trailing line break makes a stored token malformed.
bool IsToken(std::string_view text) {
    if (text.size() != TokenBytes * 2) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string MakeToken(RandomSource& random) {
    std::array<std::byte, TokenBytes> bytes{};
    random.Fill(bytes);
    return kit::ToHex(bytes);
}

std::string LoadOrMakeToken(const std::filesystem::path& path, RandomSource& random) {
    // Whatever fails in here, setting the permissions included, leads to a new token. The write
    // below stands outside the `try`, so its failure leaves the constructor.
    try {
        const auto stored = kit::ReadSmallFile(path, 1024);
        if (stored && IsToken(*stored)) {
            // An older or copied file may be readable by others; a token is a secret of this profile.
            std::filesystem::permissions(path,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            return *stored;
        }
        if (stored) spdlog::warn("The stored push token is malformed and is made anew");
    } catch (const std::exception& error) {
        spdlog::warn("The stored push token cannot be read and is made anew: {}", error.what());
    }
    std::string token = MakeToken(random);
    kit::WriteFileAtomically(path, token, 0600);
    return token;
}

} // namespace

PushMessages::PushMessages(const std::filesystem::path& profileFolder, RandomSource& random, kit::Executor executor)
    : executor_(std::move(executor)), handlers_(std::make_shared<Handlers>()) {
    kit::EnsureFolder(profileFolder / "push");
    token_ = LoadOrMakeToken(profileFolder / "push" / "token", random);
}

PushMessages::~PushMessages() = default;

PushMessage PushMessages::ParseOpenedMessage(std::string_view json) {
    // Checked before parsing, so that the parser's work stays bounded.
    if (json.size() > MaxPushMessageBytes) throw std::invalid_argument("the push message is too long");
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(json, error);
    const auto* object = error ? nullptr : parsed.if_object();
    if (object == nullptr) throw std::invalid_argument("the push message is not a JSON object");
    PushMessage message{.from = "launch argument", .openedFromNotification = true, .data = {}, .notification = {}};
    // For example, {"title": "Hi", "mode": "duel"} gives a notification with the title "Hi" and an
    // empty body, and the data entry "mode". Without a title or a body there is no notification at
    // all.
    for (const auto& [key, value] : *object) {
        const auto* text = value.if_string();
        if (text == nullptr) throw std::invalid_argument("the push message member " + std::string(key) + " is no text");
        if (key == "title" || key == "body") {
            if (!message.notification) message.notification.emplace();
            (key == "title" ? message.notification->title : message.notification->body) = *text;
        } else {
            message.data.emplace(std::string(key), std::string(*text));
        }
    }
    return message;
}

void PushMessages::ReadLaunchArguments(std::span<const std::string> launchArguments) {
    for (std::size_t i = 0; i < launchArguments.size(); ++i) {
        std::string_view argument = launchArguments[i];
        std::optional<std::string_view> json;
        // The argument after the option is taken as the JSON whatever it looks like. As the last
        // argument, the bare option matches neither branch and is passed over.
        if (argument == MessageOption && i + 1 < launchArguments.size()) {
            json = launchArguments[i + 1];
        } else if (argument.starts_with(MessageOption) && argument.substr(MessageOption.size()).starts_with('=')) {
            json = argument.substr(MessageOption.size() + 1);
        }
        if (!json) continue;
        try {
            opened_ = ParseOpenedMessage(*json);
        } catch (const std::invalid_argument& error) {
            spdlog::warn("Ignoring the launch push message: {}", error.what());
        }
        // The first message option decides: even when it was malformed, later ones are not looked
        // at.
        return;
    }
}

void PushMessages::Subscribe(TokenHandler onToken, MessageHandler onMessage) {
    handlers_->onToken = std::move(onToken);
    handlers_->onMessage = std::move(onMessage);
    // The weak pointer turns the task into nothing once this object is gone. The handlers are
    // looked up when the task runs, so a second `Subscribe` before that makes both tasks call the
    // newer handlers.
    executor_([weak = std::weak_ptr<Handlers>(handlers_), token = token_, opened = opened_] {
        const auto handlers = weak.lock();
        if (!handlers) return;
        if (handlers->onToken) handlers->onToken(token);
        if (opened && handlers->onMessage) handlers->onMessage(*opened);
    });
}

} // namespace sdk
