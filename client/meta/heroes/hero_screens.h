#pragma once

#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/menu/menu_motion.h"
#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "client/meta/heroes/ability_demo.h"
#include "client/meta/heroes/character_list.h"
#include "client/meta/heroes/hero_info.h"
#include "client/meta/progression/unlock_progress_bar.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/scroll_view.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The hero list with its two tabs, the hero description with its abilities, and the try-out button.
namespace client::UI {

/// Starts an offline try-out match of a hero the player may not own yet, on the authored scenario.
class TryHero : public engine::Component {
public:
    std::string map;
    std::string rules;
    std::int32_t botCount = 2;
    std::string tryHero; ///< The hero's guid.
    BOOST_DESCRIBE_CLASS(TryHero, (), (map, rules, botCount, tryHero, EnterScenario), (), ())

    void SetHero(const std::string& heroGuid) { tryHero = heroGuid; }
    void EnterScenario();
};

/// A hero card: concept art, name, lock markers and unlock progress; pressing it opens the description.
class HeroSelectable : public engine::Component {
public:
    engine::Handle<engine::ImageView> characterConcept;
    engine::Handle<engine::Text> heroName;
    std::vector<engine::Handle<engine::Object>> enableOnLocked;
    engine::Handle<UnlockProgressBar> unlockProgress;
    BOOST_DESCRIBE_CLASS(HeroSelectable, (), (characterConcept, heroName, enableOnLocked, unlockProgress, OnPress), (),
                         ())

    void DisplayHero(const HeroInfo& hero);
    void OnPress();
    const std::optional<HeroInfo>& GetDisplayedHero() const { return displayedHero_; }

private:
    std::optional<HeroInfo> displayedHero_;
};

/// The heading of one hero class in the by-class tab.
class HeroDescriptionSeparator : public engine::Component {
public:
    engine::Handle<engine::Text> classNameText;
    BOOST_DESCRIBE_CLASS(HeroDescriptionSeparator, (), (classNameText), (), ())

    void DisplayHeroClass(const std::string& heroClass);
};

/// One tab of the hero list: its underline, its scroll area and the cards it makes.
class HeroSelectionScrollView : public engine::Component {
public:
    engine::Handle<engine::Object> underline;
    engine::Handle<engine::ScrollView> scrollRect;
    engine::Handle<engine::Object> populateRoot;
    BOOST_DESCRIBE_CLASS(HeroSelectionScrollView, (), (underline, scrollRect, populateRoot), (), ())

    /// Shows or hides the tab, scrolls it to the top and fills it in both cases.
    void SetActive(bool active, const std::vector<HeroInfo>& list);
    virtual void PopulateView(const std::vector<HeroInfo>& list) = 0;

protected:
    void ClearMade();
    std::vector<engine::Handle<engine::Object>> deleteOnRepopulate_;
};

/// Every hero as one grid, those closest to being unlocked first.
class HeroSelectionAll : public HeroSelectionScrollView {
public:
    engine::Handle<HeroSelectable> heroSelectableView;
    BOOST_DESCRIBE_CLASS(HeroSelectionAll, (HeroSelectionScrollView), (heroSelectableView), (), ())

    void PopulateView(const std::vector<HeroInfo>& list) override;
    /// Highest unlock progress first; equals keep the roster's order.
    static std::vector<HeroInfo> Ordered(std::vector<HeroInfo> list);
};

/// The heroes grouped under a heading per class, the classes in their fixed order; a class without heroes gets
/// neither heading nor row.
class HeroSelectionByClass : public HeroSelectionScrollView {
public:
    engine::Handle<HeroDescriptionSeparator> seperatorView;
    engine::Handle<engine::Object> rowView;
    engine::Handle<HeroSelectable> selectableView;
    BOOST_DESCRIBE_CLASS(HeroSelectionByClass, (HeroSelectionScrollView), (seperatorView, rowView, selectableView), (),
                         ())

    void PopulateView(const std::vector<HeroInfo>& list) override;
};

/// The hero list screen with its two tabs.
class HeroSelection : public Screen<HeroSelection> {
public:
    engine::Handle<HeroSelectionAll> allHeroes;
    engine::Handle<HeroSelectionByClass> heroesByClass;
    CharacterList allHeroesList; ///< The heroes both tabs show.
    BOOST_DESCRIBE_CLASS(HeroSelection, (Screen<HeroSelection>),
                         (allHeroes, heroesByClass, allHeroesList, ShowAllHeroes, ShowHeroesByClass, Cancel), (), ())

    void OnShowScreen(bool first) override;
    void ActivateScrollView(HeroSelectionScrollView* view);
    void ShowAllHeroes() { ActivateScrollView(allHeroes.Get()); }
    void ShowHeroesByClass() { ActivateScrollView(heroesByClass.Get()); }
    void Cancel();
};

/// A number line of an ability (damage, cooldown); hidden when it has no value.
class AbilityPropertyUI : public engine::Component {
public:
    engine::Handle<engine::Text> valueText;
    BOOST_DESCRIBE_CLASS(AbilityPropertyUI, (), (valueText), (), ())

    void SetProperty(const std::string& value);
};

/// One trait badge of the hero page: its picture and name.
class CharacterTraitUI : public engine::Component {
public:
    engine::Handle<engine::ImageView> spriteImage;
    engine::Handle<engine::Text> trait;
    BOOST_DESCRIBE_CLASS(CharacterTraitUI, (), (spriteImage, trait), (), ())

    /// Shows the badge with `shown`'s picture and name; the name is drawn as it is, never as markup.
    void ShowTrait(const TraitInfo& shown);
    void Hide();
};

/// The pop-up description of one ability, with its demo clip: the clip plays into `demoImage` and a spinner
/// turns while none plays.
class AbilityDescriptionUI : public engine::Component {
public:
    engine::Handle<engine::Text> abilityNameText;
    engine::Handle<engine::Text> abilityDescriptionText;
    engine::Handle<engine::ImageView> abilityIcon;
    engine::Handle<engine::CameraImage> demoImage;
    engine::Handle<AbilityPropertyUI> damageProperty;
    engine::Handle<AbilityPropertyUI> cooldownProperty;
    engine::Handle<AbilityDemoPlayer> videoPlayer;
    engine::Handle<SpinnerScript> spinner;
    bool clearBetweenGifs = true; ///< The picture shows nothing between clips instead of its tint.
    BOOST_DESCRIBE_CLASS(AbilityDescriptionUI, (),
                         (abilityNameText, abilityDescriptionText, abilityIcon, demoImage, damageProperty,
                          cooldownProperty, videoPlayer, spinner, clearBetweenGifs),
                         (), ())

    /// Shows `ability`; the same ability again while shown closes the panel instead and answers false.
    bool ShowAbility(const AbilityInfo* ability);
    const std::optional<std::string>& ShownAbility() const { return shownAbility_; }
    /// The frame time (seconds) at which an ability was last shown.
    [[nodiscard]] double GetShowTime() const { return showTime_; }
    /// Plays the demo clip `file` into the picture, from its start.
    void PlayVideoClip(const std::string& file);

protected:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

private:
    std::optional<std::string> shownAbility_;
    double showTime_ = -1;
    glm::vec4 originalGifColor_{1.0f};
};

/// The detail screen of one hero: model, texts, unlock progress, abilities, try-out and select.
class HeroDescription : public Screen<HeroDescription> {
public:
    struct AbilityButtonConfig {
        engine::Handle<engine::ImageView> image;
        engine::Handle<engine::Object> dimming;
    };

    engine::Handle<engine::Text> heroName;
    engine::Handle<engine::Text> heroSubtext;
    engine::Handle<engine::Text> heroDescription;
    engine::Handle<engine::Text> heroClass;
    engine::Handle<UnlockProgressBar> unlockProgress;
    std::vector<AbilityButtonConfig> abilityButtons;
    engine::Handle<MenuHeroManager> heroManager;
    engine::Handle<TryHero> tryButton;
    engine::Handle<engine::Button> selectButton;
    engine::Handle<engine::Text> selectButtonText;
    engine::Handle<AbilityDescriptionUI> abilityDescription;
    std::vector<engine::Handle<CharacterTraitUI>> traits; ///< Filled in order; the badges past the hero's traits hide.
    BOOST_DESCRIBE_CLASS(HeroDescription, (Screen<HeroDescription>),
                         (heroName, heroSubtext, heroDescription, heroClass, unlockProgress, abilityButtons,
                          heroManager, tryButton, selectButton, selectButtonText, abilityDescription, traits,
                          ChooseHero, Cancel, AbilityTapped0, AbilityTapped1, AbilityTapped2, AbilityTapped3),
                         (), ())

    void OnShowScreen(bool first) override;
    void OnHideScreen(bool first) override;
    void DisplayHero();
    void AbilityTapped(std::int32_t index);
    void AbilityTapped0() { AbilityTapped(0); }
    void AbilityTapped1() { AbilityTapped(1); }
    void AbilityTapped2() { AbilityTapped(2); }
    void AbilityTapped3() { AbilityTapped(3); }
    void ChooseHero();
    void Cancel();
    const std::optional<HeroInfo>& Shown() const { return shown_; }

protected:
    void Update() override;

private:
    /// A release of the pointer anywhere closes the ability description, except in the frame that opened it.
    void CloseDescriptionOnRelease();

    std::optional<HeroInfo> shown_;
};

BOOST_DESCRIBE_STRUCT(HeroDescription::AbilityButtonConfig, (), (image, dimming))

} // namespace client::UI

namespace client {
class HeroSelectionBehavior : public MenuScreenBehavior<UI::HeroSelection> {};
class HeroDescriptionBehavior : public MenuScreenBehavior<UI::HeroDescription> {};
} // namespace client
