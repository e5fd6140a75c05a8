#pragma once

#include "client/backend/backend_types.h"
#include "client/flow/menu/popup_dialog.h"
#include "client/foundation/singleton.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace client {

/// The client's matchmaking: from the battle button through the backend's pool and its notifications to the
/// hidden realtime room where the matched players meet, until the room's master has written the match set-up.
/// Then the pre-game screen takes over. It also shows the search status, time and cancel button, and asks the
/// backend for a match at once when the search runs longer than a limit drawn at random.
class MatchmakingOverlay : public Singleton<MatchmakingOverlay> {
public:
    enum class MatchmakingState : std::int32_t {
        Stopped = 0,
        Searching = 1,
        MatchFound = 2,
        JoiningRoom = 3,
        WaitingForPreGame = 4
    };

    std::vector<engine::Handle<engine::Object>> enableOnMatchmaking;
    std::vector<engine::Handle<engine::Object>> disableOnMatchmaking;
    engine::Handle<engine::Object> cancelMatchmakingButton;
    engine::Handle<PopupDialog> popupDialogView;
    engine::Handle<engine::Text> statusText;
    engine::Handle<engine::Text> timeText;
    std::string defaultMapName;
    std::string defaultModeName;
    std::int32_t gameSize = 6;
    float roomJoinTimeoutInSeconds = 5;
    BOOST_DESCRIBE_CLASS(MatchmakingOverlay, (),
                         (enableOnMatchmaking, disableOnMatchmaking, cancelMatchmakingButton, popupDialogView,
                          statusText, timeText, defaultMapName, defaultModeName, gameSize, roomJoinTimeoutInSeconds,
                          StartMatchmaking, CancelPressed),
                         (), ())

    struct Strings {
        std::string searchingMessage = "Searching for Match";
        std::string matchFoundMessage = "joining match..";
    } strings;

    struct SearchingState {
        float elapsed = 0;
        float maxSearchTime = 0;
        std::optional<std::string> ticket;
        bool forceMatchRequested = false;
    } searching;
    struct MatchFoundState {
        std::string matchId;
        std::int32_t playerCount = 0;
    } matchFound;
    struct WaitingForPreGame {
        float elapsed = 0;
    } waitingForPreGame;
    bool disconnectedWhileJoining = false;

    /// Asks the backend to put the player into the pool; nobody waits.
    void StartMatchmaking();
    /// The cancel button: asks the backend to stop when this client holds the ticket.
    void CancelPressed();
    /// Stops matchmaking, leaves the room and stops the overlay.
    engine::Task<> CancelMatchmaking();
    /// Leaves the room and stops the overlay without touching the backend's search (a member without the ticket).
    void LeaveWithoutTicket();

    bool IsMatchmaking() const { return state_ != MatchmakingState::Stopped; }
    bool MatchFound() const {
        return state_ == MatchmakingState::MatchFound || state_ == MatchmakingState::JoiningRoom ||
               state_ == MatchmakingState::WaitingForPreGame;
    }
    bool HasTicket() const { return searching.ticket && !searching.ticket->empty(); }
    MatchmakingState State() const { return state_; }

    void MatchmakingStarted(const std::optional<std::string>& ticket);
    void MatchmakingSucceeded(const std::optional<std::string>& matchId, std::int32_t teamId, std::int32_t playerCount);
    void SilentAbandon();

    /// The pop-up text for each refusal of a search.
    static const std::map<StartMatchmakingError, std::string>& StartMatchmaking_errorMessages();

    /// Of `remote`, one name that `local` also has, uniformly at random; none when they share none.
    std::optional<std::string> GetRandomSelection(const std::vector<std::string>& local,
                                                  const std::vector<std::string>& remote);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Task<> StartMatchmakingAsync();
    engine::Task<> CancelPressedAsync();
    void SetMatchmakingState(MatchmakingState state);
    void TryInitialize();
    void SearchingStep();
    void Searching_ForceMatchStart();
    void MatchFoundStep();
    void JoiningStep();
    void WaitingStep();
    void StartGame();
    void OnJoinFailed(int code);
    void ShowPopup(const std::string& message);

    MatchmakingState state_ = MatchmakingState::Stopped;
    bool initialized_ = false;
    bool realtimeSubscribed_ = false;
    bool matchedBefore_ = false;
    kit::Subscription started_, succeeded_, canceled_;
};

const char* StateName(MatchmakingOverlay::MatchmakingState state);

/// The lobby's battle button.
class BattleButton : public engine::Component {
public:
    void StartMatchmaking() {
        if (MatchmakingOverlay* overlay = MatchmakingOverlay::Instance()) overlay->StartMatchmaking();
    }
    BOOST_DESCRIBE_CLASS(BattleButton, (), (StartMatchmaking), (), ())
};

} // namespace client
