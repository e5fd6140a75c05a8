#pragma once

#include "client/foundation/seam_slot.h"
#include "platform/engine/tasks/task.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace client {

/// What the analytics hub reports of the player, which the backend client above the foundation keeps: the
/// backend installs its answers when its singletons start. Without them the hub behaves as it does before the
/// backend is initialised: no player properties, no party, no remote configuration.
class AnalyticsPlayer : public SeamSlot<AnalyticsPlayer> {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~AnalyticsPlayer() = default;

    /// The backend client is initialised; the player's calls below need it.
    [[nodiscard]] virtual bool Initialized() const = 0;
    [[nodiscard]] virtual bool TutorialComplete() const = 0;
    /// The completion has been reported once already (a record of the player's onboarding).
    [[nodiscard]] virtual bool TutorialCompletionTracked() const = 0;
    /// Records that the completion has been reported; answers whether the backend stored it.
    virtual engine::Task<bool> SetTutorialCompletionTracked() = 0;
    [[nodiscard]] virtual std::string Username() const = 0;
    /// When the account was made; none when the backend cannot tell.
    virtual engine::Task<std::optional<TimePoint>> UserCreateTime() = 0;
    [[nodiscard]] virtual double UserAgeInHours() const = 0;
    virtual void SetUserAgeInHours(double hours) = 0;
    [[nodiscard]] virtual std::int64_t Experience() const = 0;
    [[nodiscard]] virtual std::int64_t Medals() const = 0;
    [[nodiscard]] virtual std::int64_t FriendCount() const = 0;
    /// The tag of the saved game region; none without one.
    [[nodiscard]] virtual std::optional<std::string> Region() const = 0;
    /// The player who referred this one; empty for none.
    [[nodiscard]] virtual std::string ReferrerId() const = 0;
    virtual engine::Task<std::optional<std::string>> UsernameFromId(std::string id) = 0;

    /// The size of the player's party while the backend has a connection; none without one. Needs no
    /// initialisation.
    [[nodiscard]] virtual std::optional<std::int32_t> PartySize() const = 0;

    /// The remote configuration has been fetched; the two calls below need it.
    [[nodiscard]] virtual bool RemoteConfigInitialized() const = 0;
    /// The cohort that the remote configuration puts the player in; none for none.
    [[nodiscard]] virtual std::optional<std::string> Cohort() const = 0;
    /// The attribution of players who came without a deep link.
    [[nodiscard]] virtual std::map<std::string, std::string> OrganicAttribution() const = 0;
};

} // namespace client
