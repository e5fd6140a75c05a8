/*
 * Polls the backend each frame to keep the lobby's level strip current and to decide when the
 * congratulation opens. The strip only displays state, while the popup also keeps a preference
 * with the last level it handled. Its check compares that number with the backend's level, stores
 * the new one and then opens the popup, whose text is built from the heroes the inventory does not
 * yet cover.
 */
#include "client/meta/progression/level_up_popup.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/lobby/lobby.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/referral_reward_screen.h"
#include "client/meta/progression/victory_road.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/world.h"

namespace client::UI {

void ExperienceBar::Update() {
    engine::Slider* slider = experienceSlider.Get();
    // Without a backend or a road the slider and the marker are reset, but both texts keep what
    // they last showed.
    if (!BackendSingleton::InstanceInitialized() || !VictoryRoad::Instance()) {
        if (slider) slider->SetValue(0, false);
        if (engine::Object* marker = collectObj.Get()) marker->SetActive(false);
        return;
    }
    const BackendSingleton& backend = *BackendSingleton::Instance();
    const VictoryRoad& road = *VictoryRoad::Instance();
    if (slider) slider->SetValue(VictoryRoad::GetProgressToNextReward(backend.GetMedals()) * 100, false);
    if (engine::Text* text = levelText.Get()) text->text = std::to_string(backend.Level());
    if (road.GetCurrentReward())
        if (engine::Object* marker = collectObj.Get()) marker->SetActive(road.HasUnlockedButUncollectedReward());
    if (engine::Text* text = rewardsText.Get()) text->text = std::to_string(backend.GetMedals());
}

// A hero with a `requiredCount` of 0 is never listed. With a requirement of 10, holding 9 leaves
// the hero locked and holding 10 does not.
std::vector<HeroUnlock> LevelUpPopup::GetNextUnlocks(const std::vector<HeroUnlock>& heroes,
                                                     const Inventory::ReadOnly& inventory) {
    std::vector<HeroUnlock> locked;
    for (const HeroUnlock& hero : heroes)
        if (hero.requiredCount > 0 && inventory.Count(hero.requiredItemGuid) < hero.requiredCount)
            locked.push_back(hero);
    return locked;
}

void LevelUpPopup::AppendCharacterList(std::string& text, const std::vector<HeroUnlock>& heroes) {
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        // The test for the first hero must come first: a lone hero is also the last one and would
        // otherwise be led by " and ".
        text += i == 0 ? " " : i + 1 == heroes.size() ? " and " : ", ";
        text += heroes[i].name;
    }
}

void LevelUpPopup::LeveledUp() {
    ShowScreen();
    if (!BackendSingleton::InstanceInitialized()) return;
    const BackendSingleton& backend = *BackendSingleton::Instance();
    if (engine::Text* text = levelText.Get()) text->text = "LEVEL " + std::to_string(backend.Level());
    std::string description = "Congrats!";
    const auto locked = GetNextUnlocks(unlockableHeros.Unlocks(), backend.GetInventory());
    // Heroes unlock on the victory road, not by level: point there.
    if (!locked.empty()) {
        description += "\n\nUnlock";
        AppendCharacterList(description, locked);
        description += " on the Victory Road!";
    }
    if (engine::Text* text = nextLevelDescription.Get()) text->text = description;
}

void LevelUpPopup::Update() {
    // The lobby's level-up opens the popup: the first lobby frame that shows a level above the last one
    // congratulated on.
    if (!Lobby::IsScreenVisible() || !BackendSingleton::InstanceInitialized()) return;
    // A referral reward that waits is shown first; the congratulations follow once the lobby is back.
    if (ReferralRewardScreen::IsScreenVisible() || ReferralRewardScreen::Waiting()) return;
    const std::int32_t level = BackendSingleton::Instance()->Level();
    engine::Preferences& prefs = GetWorld().Prefs();
    // With nothing stored yet, the current level becomes the baseline: a player first seen at
    // level 7 gets no popup before level 8.
    if (!prefs.HasKey(LastLevelShown)) prefs.SetInt(LastLevelShown, level);
    if (level <= prefs.GetInt(LastLevelShown)) return;
    // Stored before the popup opens, so the next frame's check finds nothing new. A jump from 3 to
    // 5 gives one popup, for 5.
    prefs.SetInt(LastLevelShown, level);
    LeveledUp();
}

} // namespace client::UI
