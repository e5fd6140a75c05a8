/*
 * Ties a toggle to one named onboarding flag of the account. Update copies the stored flag to the
 * toggle once the backend is ready, and a change of the toggle starts a coroutine that stores the
 * new value. After the store, the coroutine ends the running match or reloads the menu scene, so
 * that the flow starts over with the new flag. The flag is found by comparing its name with the
 * record's known fields.
 */
#include "client/services/admin/onboarding_admin_toggle.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/loading/loading.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/foundation/task_extensions.h"
#include "client/match/game_manager.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/toggle.h"
#include "platform/engine/world.h"

#include <stdexcept>

namespace client::UI {

std::optional<std::string> OnboardingAdminToggle::SerializableNestedField::Name() const {
    if (!parentFields || !terminalField) return std::nullopt;
    std::string name;
    // Parents "a" and "b" with the flag "c" give "a.b.c"; an empty parent list gives just "c".
    for (const std::string& parent : *parentFields) name += parent + ".";
    return name + *terminalField;
}

bool& OnboardingAdminToggle::SerializableNestedField::Field(OnboardingState& record) const {
    // The onboarding record holds its flags at the top: no parent record can be named.
    if (!terminalField || !parentFields || !parentFields->empty())
        throw std::invalid_argument("No onboarding flag " + Name().value_or("(none)"));
    const std::string& name = *terminalField;
    if (name == "controlsLearned") return record.controlsLearned;
    if (name == "practiceGameComplete") return record.practiceGameComplete;
    if (name == "setUsernameComplete") return record.setUsernameComplete;
    if (name == "rookieSelectionComplete") return record.rookieSelectionComplete;
    if (name == "hasPlayedMultiplayerGame") return record.hasPlayedMultiplayerGame;
    if (name == "hasConsideredFriendingReferrer") return record.hasConsideredFriendingReferrer;
    if (name == "consideredInvitingFriends") return record.consideredInvitingFriends;
    if (name == "lootboxTutorialComplete") return record.lootboxTutorialComplete;
    if (name == "hasTrackedCompletion") return record.hasTrackedCompletion;
    throw std::invalid_argument("No onboarding flag " + name);
}

bool OnboardingAdminToggle::SerializableNestedField::GetValue(const OnboardingState& record) const {
    // Field hands out a writable reference, so reading goes through a copy to leave the const
    // record alone.
    OnboardingState copy = record;
    return Field(copy);
}

void OnboardingAdminToggle::SerializableNestedField::SetValue(OnboardingState& record, bool value) const {
    Field(record) = value;
}

bool OnboardingAdminToggle::GetState() const {
    return field.GetValue(BackendSingleton::Instance()->GetOnboardingState());
}

void OnboardingAdminToggle::SetState(bool value) {
    TaskExtensions::DontWaitForCompletion(SetStateAsync(value));
}

engine::Task<> OnboardingAdminToggle::SetStateAsync(bool value) {
    const std::optional<std::string> name = field.Name();
    // An unchanged value ends here, so setting the toggle to the stored flag neither saves nor
    // restarts anything. The first two tests come before GetState because it uses the backend
    // instance directly.
    if (!name || !BackendSingleton::InstanceInitialized() || value == GetState()) co_return;
    co_await BackendSingleton::Instance()->SetOnboardingState(*name, value);
    // While loading is on screen the flag is stored, but no match is torn down and no scene is
    // loaded on top.
    if (Loading::IsScreenVisible()) co_return;
    // A running match is ended instead of the menus being reloaded; the code below is for the case
    // without one.
    if (GameManager* game = GameManager::Instance()) {
        game->TeardownGame(false, false);
        co_return;
    }
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) GetWorld().Destroy(menu->GetObject());
    GetWorld().LoadScene("Menu");
}

void OnboardingAdminToggle::Start() {
    if (toggle) changed_ = toggle->changed.Subscribe([this](bool on) { SetState(on); });
}

void OnboardingAdminToggle::Update() {
    // `updated` is set only after the toggle has received the flag, so the attempt repeats each
    // frame until the backend is ready. After that the user's changes are not overwritten until
    // the next enabling.
    if (updated || !BackendSingleton::InstanceInitialized() || !toggle) return;
    toggle->SetOn(GetState());
    updated = true;
}

} // namespace client::UI
