#pragma once

#include "client/backend/inventory.h"
#include "client/flow/menu/screen.h"
#include "client/meta/heroes/character_list.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace client::UI {

/// The lobby's strip: level, medals and progress toward the next victory-road reward, with a marker while a
/// reward waits to be collected.
class ExperienceBar : public engine::Component {
public:
    engine::Handle<engine::Slider> experienceSlider; ///< 0 to 100.
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> rewardsText;
    engine::Handle<engine::Object> collectObj;
    BOOST_DESCRIBE_CLASS(ExperienceBar, (), (experienceSlider, levelText, rewardsText, collectObj), (), ())

protected:
    void Update() override;
};

/// Congratulates on a new level and names the heroes still to unlock. It opens by itself when the lobby
/// shows a level above the one it last congratulated on.
class LevelUpPopup : public Screen<LevelUpPopup> {
public:
    CharacterList unlockableHeros; ///< The heroes whose unlocks the popup names.
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> nextLevelDescription;
    BOOST_DESCRIBE_CLASS(LevelUpPopup, (Screen<LevelUpPopup>),
                         (unlockableHeros, levelText, nextLevelDescription, LeveledUp, Close), (), ())

    /// The preference that holds the last level congratulated on.
    static constexpr const char* LastLevelShown = "lastLevelUpPopupShown";

    void LeveledUp();
    void Close() { HideScreen(); }
    /// The heroes not yet unlocked, in hero-list order.
    static std::vector<HeroUnlock> GetNextUnlocks(const std::vector<HeroUnlock>& heroes,
                                                  const Inventory::ReadOnly& inventory);
    /// Appends the heroes' names to `text`: " A", " A and B", " A, B and C".
    static void AppendCharacterList(std::string& text, const std::vector<HeroUnlock>& heroes);

protected:
    void Update() override;
};

} // namespace client::UI
