/*
 * Answers the analytics hub's questions by forwarding each one to the backend singleton, the
 * remote configuration store or the saved region. The player object holds no data of its own, so
 * an answer reflects the state at the moment of the call. Most answers need their singleton to
 * exist already; the two initialization queries and the party size can be asked earlier.
 */
#include "client/backend/backend_analytics.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/game_region.h"
#include "client/backend/remote_config_store.h"
#include "client/foundation/analytics_player.h"

namespace client {
namespace {

class BackendAnalyticsPlayer final : public AnalyticsPlayer {
public:
    bool Initialized() const override { return BackendSingleton::InstanceInitialized(); }
    bool TutorialComplete() const override { return Backend().GetOnboardingState().IsTutorialComplete(); }
    bool TutorialCompletionTracked() const override { return Backend().GetOnboardingState().hasTrackedCompletion; }
    engine::Task<bool> SetTutorialCompletionTracked() override {
        return Backend().SetOnboardingState("hasTrackedCompletion", true);
    }
    std::string Username() const override { return Backend().GetUsername(); }
    engine::Task<std::optional<TimePoint>> UserCreateTime() override { return Backend().GetUserCreateTime(); }
    double UserAgeInHours() const override { return Backend().GetPlayerData().userAgeInHours; }
    void SetUserAgeInHours(double hours) override { Backend().SetUserAgeInHours(hours); }
    std::int64_t Experience() const override { return Backend().Experience(); }
    std::int64_t Medals() const override { return Backend().GetMedals(); }
    std::int64_t FriendCount() const override { return static_cast<std::int64_t>(Backend().GetFriends().size()); }
    // Read from the saved preferences instead of the backend, so it needs no backend singleton.
    std::optional<std::string> Region() const override {
        const auto region = GameRegion::LoadFromPreferences();
        if (!region) return std::nullopt;
        return std::string(GameRegion::TagName(*region));
    }
    std::string ReferrerId() const override { return Backend().GetPlayerData().referrerId; }
    engine::Task<std::optional<std::string>> UsernameFromId(std::string id) override {
        return Backend().GetUsernameFromId(std::move(id));
    }

    // Tests the instance itself instead of going through Backend(), so a missing backend or
    // connection gives no value rather than a party size of zero.
    std::optional<std::int32_t> PartySize() const override {
        const BackendSingleton* backend = BackendSingleton::Instance();
        if (backend == nullptr || !backend->HasConnection()) return std::nullopt;
        return backend->GetPartySize();
    }

    bool RemoteConfigInitialized() const override { return RemoteConfigStore::InstanceInitialized(); }
    // The store is dereferenced untested, here and in OrganicAttribution, so it has to exist
    // before either is asked.
    std::optional<std::string> Cohort() const override { return RemoteConfigStore::Instance()->GetData()->cohort; }
    std::map<std::string, std::string> OrganicAttribution() const override {
        return RemoteConfigStore::Instance()->GetData()->organicAttribution.GetAttribution();
    }

private:
    // Precondition of its callers: the singleton exists, since the pointer is not tested.
    static BackendSingleton& Backend() { return *BackendSingleton::Instance(); }
};

} // namespace

void InstallAnalyticsPlayer() {
    // The static is built on the first call and lives until the program ends, so the pointer given
    // to the hub stays valid; a repeated call passes the same address.
    static BackendAnalyticsPlayer player;
    AnalyticsPlayer::Set(&player);
}

} // namespace client
