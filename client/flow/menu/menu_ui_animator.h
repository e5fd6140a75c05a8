#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/controller.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// The names of the menu navigation machine's parameters; the authored graph tests them.
namespace MenuParameter {
inline constexpr std::string_view ConnectedToRealtime = "connected to realtime";
inline constexpr std::string_view LaunchWalkthrough = "launch walkthrough";
inline constexpr std::string_view EnableTutorial = "enable tutorial";
inline constexpr std::string_view Admin = "admin";
inline constexpr std::string_view InRoom = "in room";
inline constexpr std::string_view InCustomRoom = "in custom room";
inline constexpr std::string_view PreGame = "pregame";
inline constexpr std::string_view Loaded = "loaded";
inline constexpr std::string_view AddFriend = "add friend";
inline constexpr std::string_view HeroSelection = "hero selection";
inline constexpr std::string_view HeroDescription = "hero description";
inline constexpr std::string_view ViewCustomGames = "view custom games";
inline constexpr std::string_view VictoryRoad = "victory road";
inline constexpr std::string_view InReward = "in reward";
inline constexpr std::string_view InHeroUnlock = "in hero unlock";
inline constexpr std::string_view RookieTutorial = "rookie tutorial";

inline constexpr std::string_view ConnectingToRealtime = "connecting to realtime";
inline constexpr std::string_view LoadingGame = "loading game";
inline constexpr std::string_view GameStarted = "game started";
inline constexpr std::string_view GameEnded = "game ended";
inline constexpr std::string_view GameAbandoned = "game abandoned";
inline constexpr std::string_view Singleplayer = "singleplayer";
inline constexpr std::string_view LaunchTutorialGame = "launch tutorial game";
inline constexpr std::string_view Cancel = "cancel";
inline constexpr std::string_view Ok = "ok";
inline constexpr std::string_view ReferralReward = "referral reward";
inline constexpr std::string_view RewardSummary = "reward summary";
inline constexpr std::string_view EndOfGameRewards = "end of game rewards";
inline constexpr std::string_view EndOfGameRankScreen = "end of game rank screen";
inline constexpr std::string_view Feedback = "feedback";
} // namespace MenuParameter

/// What the frame-driven parameters are made from, read once per frame from the services that know it. The
/// services fill it through `MenuUIAnimator::SetFactSource`; without a source everything reads false.
struct NavigationFacts {
    bool connectedToRealtime = false;     ///< The realtime room service client is connected.
    bool backendInitialized = false;      ///< The backend singleton is initialized.
    bool controlsLearned = false;         ///< The stored onboarding flag of that name.
    bool viewAsAdmin = false;             ///< The stored player data's admin view flag.
    bool remoteConfigInitialized = false; ///< The remote configuration store is initialized.
    bool enableTutorial = false;          ///< The remote switch of that name.
    bool inRoom = false;                  ///< The realtime client is in a room.
    bool customRoomProperty = false;      ///< The room property that marks a custom room is set.
    bool preGameProperty = false;         ///< The room property that marks the pre-game is set.
};

/// The only writer of the menu navigation machine's parameters, on the animator of its own object. Every
/// frame it rewrites the seven bools that follow the connection, backend, configuration and room; the other
/// bools keep what their callers last wrote; triggers are fired by name. A trigger that no transition takes
/// in the evaluation after it was fired expires, so a stale press never moves the menus later. Parameters
/// that the authored graph lacks are skipped. Lives for the rest of the run once the menu scene first loads.
class MenuUIAnimator : public PersistentSingleton<MenuUIAnimator> {
public:
    void ConnectingToRealtime() { SetTrigger(MenuParameter::ConnectingToRealtime); }
    /// Fires "loading game" and evaluates at once, so the loading state is entered before the match loads.
    void Loading();
    void GameStarted() { SetTrigger(MenuParameter::GameStarted); }
    void GameEnded() { SetTrigger(MenuParameter::GameEnded); }
    void GameAbandoned() { SetTrigger(MenuParameter::GameAbandoned); }
    void Singleplayer() { SetTrigger(MenuParameter::Singleplayer); }
    void TutorialGame() { SetTrigger(MenuParameter::LaunchTutorialGame); }
    void Cancel() { SetTrigger(MenuParameter::Cancel); }
    void Ok() { SetTrigger(MenuParameter::Ok); }
    void ReferralRewardsScreen() { SetTrigger(MenuParameter::ReferralReward); }
    void SetInRewardSummary() { SetTrigger(MenuParameter::RewardSummary); }
    BOOST_DESCRIBE_CLASS(MenuUIAnimator, (),
                         (ConnectingToRealtime, Loading, GameStarted, GameEnded, GameAbandoned, Singleplayer,
                          TutorialGame, Cancel, Ok, ReferralRewardsScreen, SetInRewardSummary),
                         (), ())

    /// Fires the named trigger; one the graph lacks is reported and ignored.
    void SetTrigger(std::string_view trigger);

    void SetInRealtimeRoom(bool value) { SetBool(MenuParameter::InRoom, value); }
    void SetInCustomRoom(bool value) { SetBool(MenuParameter::InCustomRoom, value); }
    void SetPreGame(bool value) { SetBool(MenuParameter::PreGame, value); }
    void SetLoaded(bool value) { SetBool(MenuParameter::Loaded, value); }
    void SetInAddFriendScreen(bool value) { SetBool(MenuParameter::AddFriend, value); }
    void SetHeroSelection(bool value) { SetBool(MenuParameter::HeroSelection, value); }
    void SetHeroDescription(bool value) { SetBool(MenuParameter::HeroDescription, value); }
    void SetViewCustomGames(bool value) { SetBool(MenuParameter::ViewCustomGames, value); }
    void SetVictoryRoad(bool value) { SetBool(MenuParameter::VictoryRoad, value); }
    void SetInReward(bool value) { SetBool(MenuParameter::InReward, value); }
    void SetInHeroUnlock(bool value) { SetBool(MenuParameter::InHeroUnlock, value); }
    void SetInRookieTutorial(bool value) { SetBool(MenuParameter::RookieTutorial, value); }

    /// Writes the seven frame-driven bools from the current facts: "connected to realtime", "launch
    /// walkthrough", "enable tutorial", "admin", then the room, custom-room and pre-game bools.
    void UpdateParameters();
    /// `UpdateParameters`, then one evaluation with no elapsed time, so a trigger just fired and the current
    /// bools take effect before the next frame.
    void UpdateWithoutAdvancingTime();
    /// "hero selection" or "hero description" as the machine holds them.
    bool IsChoosingHero() const;

    /// The machine this driver writes (the animator on its object), or null.
    engine::Animator* GetAnimator() const;

    /// Where the frame-driven bools come from; the services install it at start-up. Main thread only.
    static void SetFactSource(std::function<NavigationFacts()> source);

protected:
    void Update() override { UpdateParameters(); }
    void Animate(float deltaSeconds) override;
    void LateUpdate() override;

private:
    struct FiredTrigger {
        std::string name;
        std::uint64_t frame = 0;
        bool beforeAnimators = true; ///< Fired before this frame's animator step ran.
    };

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool Has(std::string_view name, engine::ParameterType type) const;

    mutable engine::Handle<engine::Animator> animator_;
    std::uint64_t animatedFrame_ = 0;
    std::vector<FiredTrigger> fired_;
};

/// Lets the machine leave its state within the frame it was entered: evaluates once more with no time.
class PassThroughBehavior : public engine::StateBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

/// Clears "victory road" when its state is entered.
class ExitVictoryRoad : public engine::StateBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

} // namespace client
