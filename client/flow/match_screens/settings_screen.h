#pragma once

#include "client/backend/game_region.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>

namespace engine {
class Preferences;
}

namespace client::UI {

/// The settings screen of the lobby and of the match menu: the sound and music volumes, which the profile's
/// preferences keep, the controls of the scheme in use, and the region. Choosing a region first says that the
/// game closes for it; only the confirmation stores it and quits (through the object's `RegionChanger`).
class SettingsScreen : public engine::Component {
public:
    engine::Handle<engine::Slider> soundSlider;
    engine::Handle<engine::Slider> musicSlider;
    engine::Handle<engine::Text> soundValue; ///< The sound volume in per cent.
    engine::Handle<engine::Text> musicValue;
    engine::Handle<engine::Text> controls;
    engine::Handle<engine::Object> regionConfirm; ///< The dialog that asks before the game closes.
    engine::Handle<engine::Text> regionConfirmText;
    BOOST_DESCRIBE_CLASS(SettingsScreen, (),
                         (soundSlider, musicSlider, soundValue, musicValue, controls, regionConfirm, regionConfirmText,
                          ChooseUS, ChooseSEA, ChooseNearest, ConfirmRegion, CancelRegion),
                         (), ())

    static constexpr const char* SoundKey = "soundVolume";
    static constexpr const char* MusicKey = "musicVolume";

    /// Gives the sound output the volumes that `prefs` keeps (full volume for a missing one).
    static void ApplySaved(const engine::Preferences& prefs);
    /// The controls as the player uses them: touch on a phone, else keys and mouse.
    static std::string ControlsText(bool phone);
    /// What the confirmation says before the game closes to play in `region` (none: the nearest).
    static std::string RegionQuestion(std::optional<GameRegion::Tag> region);

    void ChooseUS() { Ask(GameRegion::Tag::US); }
    void ChooseSEA() { Ask(GameRegion::Tag::SEA); }
    void ChooseNearest() { Ask(std::nullopt); }
    /// Stores the region asked about and closes the game.
    void ConfirmRegion();
    void CancelRegion();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Ask(std::optional<GameRegion::Tag> region);
    void Show(engine::Text* text, float volume);

    std::optional<std::optional<GameRegion::Tag>> asked_;
    bool changed_ = false;
};

} // namespace client::UI
