#pragma once

#include "platform/kit/executor.h"
#include "platform/sdk/random_source.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sdk {

/// The visible part of a push message.
struct PushNotification {
    std::string title;
    std::string body;
};

/// A push message as the game receives it.
struct PushMessage {
    std::string from;                    ///< Who sent it; for the log only.
    bool openedFromNotification = false; ///< The player started the game by opening it.
    std::map<std::string, std::string> data;
    std::optional<PushNotification> notification;
};

/// The largest opened-message text that is looked at, in bytes (what a push service carries).
inline constexpr std::size_t MaxPushMessageBytes = 4096;

/// The desktop push-message receiver.
///
/// The device token is random, made once per profile and kept in "push/token" (readable by the owner only).
/// A desktop game is never woken by a push: the only message it sees is the one it was opened from, named by
/// the launch argument "--push-message JSON" (or "--push-message=JSON"), whose text members become the data,
/// except "title" and "body", which form the notification. Token and message reach the subscriber in a later
/// frame through the executor, as the vendor SDK's events would.
class PushMessages {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    /// Reads or makes the profile's token; throws std::system_error when it cannot be stored.
    PushMessages(const std::filesystem::path& profileFolder, RandomSource& random, kit::Executor executor);
    ~PushMessages();
    PushMessages(const PushMessages&) = delete;
    PushMessages& operator=(const PushMessages&) = delete;

    /// Takes the opened message from the launch arguments; a malformed one is logged and ignored.
    void ReadLaunchArguments(std::span<const std::string> launchArguments);
    /// Sets the handlers (replacing earlier ones) and delivers the token and the opened message, if any.
    void Subscribe(TokenHandler onToken, MessageHandler onMessage);

    [[nodiscard]] const std::string& Token() const { return token_; }
    [[nodiscard]] const std::optional<PushMessage>& OpenedMessage() const { return opened_; }

    /// The opened message that `json` describes: a JSON object of texts, at most `MaxPushMessageBytes`.
    /// Throws std::invalid_argument.
    static PushMessage ParseOpenedMessage(std::string_view json);

private:
    struct Handlers {
        TokenHandler onToken;
        MessageHandler onMessage;
    };

    kit::Executor executor_;
    std::string token_;
    std::optional<PushMessage> opened_;
    std::shared_ptr<Handlers> handlers_;
};

} // namespace sdk
