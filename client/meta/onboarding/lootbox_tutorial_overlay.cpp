/*
 * Runs the lootbox tutorial as a small state machine, polled every frame until it completes. Each
 * frame checks whether the player holds a box, moves the state on, then switches the pointers and
 * copies texts and visibility from the mirrored widgets. State changes go through one method,
 * which also reports them to the player events hub.
 */
#include "client/meta/onboarding/lootbox_tutorial_overlay.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/progression/reveal_screens.h"
#include "platform/engine/platform/logger.h"

#include <charconv>
#include <stdexcept>

namespace client::UI {

std::string LootboxTutorialOverlay::StateName(TutorialState state) {
    switch (state) {
    case TutorialState::None:
        return "None";
    case TutorialState::CollectLootbox:
        return "CollectLootbox";
    case TutorialState::OpenLootbox:
        return "OpenLootbox";
    case TutorialState::Complete:
        return "Complete";
    }
    return "None";
}

void LootboxTutorialOverlay::UpdateTutorialState(TutorialState state) {
    currentState_ = state;
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackLootboxTutorialEvent(StateName(state));
}

// Needs a ready backend, which Update checks first. Both the inventory and the lobby's counter
// must agree: with one box owned, a counter of "1" gives true, but "0" or no counter widget gives
// false.
bool LootboxTutorialOverlay::HasLootbox() const {
    const BackendSingleton& backend = *BackendSingleton::Instance();
    if (backend.GetInventory().Count(smallLootboxItem) < 1) return false;
    const engine::Text* counter = lootboxCounter.Get();
    if (!counter) return false;
    std::int32_t shown = 0;
    const std::string& text = counter->text;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shown);
    // The whole text must be a number: "2" passes, while "2x" or an empty text throws.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw std::invalid_argument("The lootbox counter does not show a number: " + text);
    return shown > 0;
}

void LootboxTutorialOverlay::Update() {
    if (!BackendSingleton::InstanceInitialized() || currentState_ == TutorialState::Complete) return;
    const bool has = HasLootbox();
    // Stays set once a box was seen, because opening the box can empty the inventory before the
    // rewards screen is visible.
    if (has) collectedLootbox_ = true;
    switch (currentState_) {
    case TutorialState::None:
        // A player who already holds a box skips the collecting step.
        UpdateTutorialState(has ? TutorialState::OpenLootbox : TutorialState::CollectLootbox);
        break;
    case TutorialState::CollectLootbox:
        if (has) UpdateTutorialState(TutorialState::OpenLootbox);
        break;
    case TutorialState::OpenLootbox:
        if (collectedLootbox_ && RewardsScreen::IsScreenVisible()) {
            engine::Logger::Info("Lootbox tutorial complete");
            GetObject().SetActive(false);
            TaskExtensions::DontWaitForCompletion(
                BackendSingleton::Instance()->SetOnboardingState("lootboxTutorialComplete", true));
            UpdateTutorialState(TutorialState::Complete);
            // Returns before the pointer and mirror updates, as the overlay has just been switched
            // off.
            return;
        }
        break;
    case TutorialState::Complete:
        return;
    }
    // The two pointer groups follow the current possession, not the state, so exactly one group is
    // switched on each frame.
    for (auto& handle : enableOnCollectLootbox)
        if (engine::Object* object = handle.Get()) object->SetActive(!has);
    for (auto& handle : enableOnOpenLootbox)
        if (engine::Object* object = handle.Get()) object->SetActive(has);
    for (auto& pair : copyText)
        if (engine::Text* from = pair.src.Get())
            if (engine::Text* to = pair.dst.Get()) to->text = from->text;
    for (auto& pair : copyActive)
        if (engine::Object* from = pair.src.Get())
            if (engine::Object* to = pair.dst.Get()) to->SetActive(from->ActiveSelf());
}

} // namespace client::UI
