#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/dropdown.h"
#include "platform/engine/widgets/text.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace client::UI {

/// The admin's panel of the signed-in account: shows the build, adds or removes hero cards, moves the experience
/// level and steps the medal count through the victory road's rewards. Each change kind runs one at a time and
/// is followed by a full reload of the player's data; a failed call is logged and its kind is free again. The
/// server refuses all of it to accounts that are not admins. Survives scene loads.
class ServerDataSummary : public PersistentSingleton<ServerDataSummary> {
public:
    /// A hero that cards can be given for.
    struct Hero {
        std::string name;
        std::string requiredItemGuid; ///< The card item that unlocks it.
        std::int32_t requiredCount = 0;
    };

    engine::Handle<engine::Text> versionText;
    engine::Handle<engine::Object> refreshServerDataButton;
    /// One option per hero of `allHeroes`; picking one selects it.
    engine::Handle<engine::Dropdown> characterDropDown;
    engine::Handle<engine::Text> characterState;
    /// Level, experience and medals of the account.
    engine::Handle<engine::Text> accountText;
    /// Shown while the admin view is off, in place of the controls.
    engine::Handle<engine::Object> adminModeHint;
    /// The heroes offered; empty takes the game's hero list when the panel starts.
    std::vector<Hero> allHeroes;
    /// The medal counts at which the victory road's rewards unlock, ascending; empty takes the victory road's.
    std::vector<std::int32_t> rewardMedals;
    BOOST_DESCRIBE_CLASS(ServerDataSummary, (),
                         (versionText, refreshServerDataButton, characterDropDown, characterState, accountText,
                          adminModeHint, AddCard, RemoveCard, LevelUp, LevelDown, DecrementExp, NextReward,
                          PreviousReward),
                         (), ())
    /// The hero picked in the panel's list; the first hero when none.
    std::optional<std::string> selectedHero;

    bool levelChanging = false;
    bool cardAction = false;
    bool medalsChanging = false;

    void CharacterDropDownUpdated();
    void AddCard();
    void RemoveCard();
    void LevelUp();
    void LevelDown();
    void DecrementExp();
    void NextReward();
    void PreviousReward();
    void SetAdminMode(bool active);

    engine::Task<> CardAction(std::int32_t count);
    engine::Task<> SetExperience(std::int32_t desiredExp);
    engine::Task<> UpdateMedals(std::int32_t change);

    /// What the panel shows for a hero: held cards " / " required cards.
    static std::string CardProgress(std::int32_t held, std::int32_t required);
    /// The medal change that lands on the next reward above `medals`, or none.
    static std::optional<std::int32_t> NextRewardChange(const std::vector<std::int32_t>& thresholds,
                                                        std::int32_t medals);
    /// The medal change that lands one below the highest reward at or below `medals`, or none.
    static std::optional<std::int32_t> PreviousRewardChange(const std::vector<std::int32_t>& thresholds,
                                                            std::int32_t medals);
    /// `change`, raised so that `medals` + change is never below 0.
    static std::int32_t ClampedMedalChange(std::int32_t medals, std::int32_t change);
    /// The level whose start `LevelDown` moves to, or none when there is none before.
    static std::optional<std::int32_t> LevelDownTarget(std::int32_t level, std::int32_t gainedInLevel);

protected:
    void Start() override;
    void Update() override;

private:
    const Hero* SelectedHero() const;
    /// Takes the heroes and the victory road from the game's catalogue once it is there.
    void FillLists();
    kit::Subscription heroPicked_;
    bool listsFilled_ = false;
    bool readBakedCatalogue_ = false;
};

/// Reloads the player's backend data and the remote configuration.
class RefreshCachedServerDataButton : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(RefreshCachedServerDataButton, (), (RefreshServerData), (), ())
    void RefreshServerData();
};

/// Deletes the signed-in account and quits, whatever the result; a failed deletion is logged.
class DeleteUserCallback : public engine::Component {
public:
    /// Logs the player out of the deep-link service; none does nothing.
    std::function<void()> logOutOfDeepLinks;
    BOOST_DESCRIBE_CLASS(DeleteUserCallback, (), (Delete), (), ())
    engine::Task<> DeleteUser();
    /// Starts `DeleteUser` without waiting; bound to the confirming button.
    void Delete();
};

/// Clears the account's display name.
class ClearUsernameCallback : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(ClearUsernameCallback, (), (ClearUsername), (), ())
    void ClearUsername();
};

} // namespace client::UI
