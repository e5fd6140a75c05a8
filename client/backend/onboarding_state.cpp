/*
 * Maps the onboarding flags to and from JSON through one table of names and member pointers.
 * Parse, ToString and Flag all walk that table, so the three agree on the names.
 */
#include "client/backend/onboarding_state.h"

#include "client/backend/json_text.h"

#include <boost/json/serialize.hpp>

#include <stdexcept>
#include <utility>

namespace client {

namespace {
using FlagMember = bool OnboardingState::*;
// The names are the JSON keys, and the order of the rows is the order in which ToString writes
// them. A flag without a row is neither read, written nor found by Flag.
const std::pair<const char*, FlagMember> Flags[] = {
    {"controlsLearned", &OnboardingState::controlsLearned},
    {"practiceGameComplete", &OnboardingState::practiceGameComplete},
    {"setUsernameComplete", &OnboardingState::setUsernameComplete},
    {"rookieSelectionComplete", &OnboardingState::rookieSelectionComplete},
    {"hasPlayedMultiplayerGame", &OnboardingState::hasPlayedMultiplayerGame},
    {"hasConsideredFriendingReferrer", &OnboardingState::hasConsideredFriendingReferrer},
    {"consideredInvitingFriends", &OnboardingState::consideredInvitingFriends},
    {"lootboxTutorialComplete", &OnboardingState::lootboxTutorialComplete},
    {"hasTrackedCompletion", &OnboardingState::hasTrackedCompletion},
};
} // namespace

OnboardingState OnboardingState::Parse(std::string_view text) {
    const boost::json::object object = ReadJsonObject(text);
    OnboardingState state;
    for (const auto& [name, member] : Flags) {
        const auto* value = object.if_contains(name);
        if (!value) continue;
        // Unlike a missing key, a null or a number under a known name makes the whole read fail.
        if (!value->is_bool()) throw std::invalid_argument(std::string("Onboarding flag ") + name + " is no flag");
        state.*member = value->as_bool();
    }
    return state;
}

std::string OnboardingState::ToString() const {
    boost::json::object object;
    for (const auto& [name, member] : Flags) object[name] = this->*member;
    return boost::json::serialize(object);
}

bool* OnboardingState::Flag(std::string_view fieldName) {
    // The pointer leads into this object: a write through it changes the state, and it must not
    // outlive the object.
    for (const auto& [name, member] : Flags)
        if (fieldName == name) return &(this->*member);
    return nullptr;
}

} // namespace client
