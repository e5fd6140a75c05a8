#pragma once

#include "client/foundation/one_task_at_a_time.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/online/backoff.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace client::Chat {

/// A quick-chat message: the index of one authored text. On the wire it is {"messageIdx":n}.
struct DictionaryMessage {
    std::int32_t messageIdx = 0;

    std::string Serialize() const;
    /// Throws std::invalid_argument for any other text.
    static DictionaryMessage Deserialize(std::string_view text);
};

/// The authored quick-chat texts; message n shows `messages[n]`.
struct MessageDictionary {
    std::vector<std::string> messages;
};

/// Keeps the player in the one chat room the screens want, leaving the old room before joining a new one and
/// retrying each change until the backend agrees, after a wait that grows with each refusal in a row (to a few
/// seconds). Its room changes run one at a time.
class RoomHandleSingleton : public engine::Component {
public:
    static RoomHandleSingleton* Instance() { return instance_.Get(); }

    /// Moves to `channelId`; none is an error.
    void SetChannel(const std::optional<std::string>& channelId);
    /// Wants no room any more and leaves the joined one.
    void Leave();
    /// Sends to the wanted room; false without one.
    engine::Task<bool> SendChatMessage(std::string message);
    engine::Task<> JoinWithRetry();
    engine::Task<> LeaveWithRetry();

    const std::optional<std::string>& JoinedId() const { return joinedId_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> ChangeChannel(std::string channelId);

    std::optional<std::string> joinedId_;
    std::optional<std::string> wantToJoinId_;
    OneTaskAtATime<> throttle_;
    online::Backoff backoff_;
    inline static engine::Handle<RoomHandleSingleton> instance_;
};

} // namespace client::Chat
