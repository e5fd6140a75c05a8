#pragma once

#include <string>
#include <string_view>

namespace client {

/// How far the player has gone through the onboarding; nine flags kept by the backend.
struct OnboardingState {
    bool controlsLearned = false;
    bool practiceGameComplete = false;
    bool setUsernameComplete = false;
    bool rookieSelectionComplete = false;
    bool hasPlayedMultiplayerGame = false;
    bool hasConsideredFriendingReferrer = false;
    bool consideredInvitingFriends = false;
    bool lootboxTutorialComplete = false;
    bool hasTrackedCompletion = false;

    /// Reads the JSON object of flags; missing flags stay false and unknown keys are ignored. Throws
    /// std::invalid_argument for anything but an object of such flags.
    static OnboardingState Parse(std::string_view text);
    /// The compact JSON of the nine flags in declaration order.
    std::string ToString() const;
    /// The four flags that make the tutorial complete are set.
    bool IsTutorialComplete() const {
        return controlsLearned && practiceGameComplete && rookieSelectionComplete && hasPlayedMultiplayerGame;
    }
    /// The flag named `fieldName` exactly; null for no such flag.
    bool* Flag(std::string_view fieldName);
};

} // namespace client
