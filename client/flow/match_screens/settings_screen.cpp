/*
 * Treats the audio device as the working copy of the volumes: while the screen is enabled, Update
 * pushes the sliders' values to it, and OnDisable copies them from there to the preferences if
 * something changed. A region choice waits in `asked_` between the question and the answer, which
 * either drops it or hands it to the RegionChanger on the same object. Enabling the screen resets
 * both, so no open question or change mark carries over.
 */
#include "client/flow/match_screens/settings_screen.h"

#include "client/flow/match_screens/in_match_screens.h"
#include "client/match/controls/keyboard_mouse_input.h"
#include "platform/engine/audio/audio_device.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <cmath>
#include <exception>

namespace client::UI {

void SettingsScreen::ApplySaved(const engine::Preferences& prefs) {
    engine::AudioDevice& device = engine::AudioDevice::Get();
    device.SetGroupVolume(engine::SoundGroup::Sounds, prefs.GetFloat(SoundKey, 1.0f));
    device.SetGroupVolume(engine::SoundGroup::Music, prefs.GetFloat(MusicKey, 1.0f));
}

std::string SettingsScreen::ControlsText(bool phone) {
    if (phone)
        return "Touch: the pad under your left thumb walks. The buttons at the bottom right cast; drag one to aim "
               "it. The bomb's button sits at the bottom centre.";
    return "Keys and mouse: hold the left button to walk toward the cursor. " + KeyboardMouseInput::KeysText() +
           " The wheel zooms.";
}

std::string SettingsScreen::RegionQuestion(std::optional<GameRegion::Tag> region) {
    const std::string where = region ? "in " + std::string(GameRegion::TagName(*region)) : "on the nearest servers";
    return "The game closes now to change the region. Start it again to play " + where + ".";
}

void SettingsScreen::OnEnable() {
    const engine::AudioDevice& device = engine::AudioDevice::Get();
    // The sliders must take the device's volumes here, or the next Update would push their old
    // values onto the device.
    if (engine::Slider* slider = soundSlider.Get())
        slider->SetValue(device.GroupVolume(engine::SoundGroup::Sounds), false);
    if (engine::Slider* slider = musicSlider.Get())
        slider->SetValue(device.GroupVolume(engine::SoundGroup::Music), false);
    if (engine::Text* text = controls.Get()) text->text = ControlsText(GetWorld().GetInput().IsPhone());
    CancelRegion();
    changed_ = false;
}

void SettingsScreen::OnDisable() {
    if (!changed_) return;
    // ConfirmRegion also calls this method directly; with the mark cleared, a second call writes
    // nothing.
    changed_ = false;
    engine::Preferences& prefs = GetWorld().Prefs();
    const engine::AudioDevice& device = engine::AudioDevice::Get();
    prefs.SetFloat(SoundKey, device.GroupVolume(engine::SoundGroup::Sounds));
    prefs.SetFloat(MusicKey, device.GroupVolume(engine::SoundGroup::Music));
    try {
        prefs.Save();
    } catch (const std::exception& error) {
        // A failed save is only logged: the device keeps the chosen volumes while the game runs.
        engine::Logger::Warn(std::string("The volumes could not be kept: ") + error.what());
    }
}

void SettingsScreen::Show(engine::Text* text, float volume) {
    // Rounds to the nearest per cent: 0.456 shows as 46%, where the cast alone would give 45%.
    if (text) text->text = std::to_string(static_cast<int>(std::lround(volume * 100))) + "%";
}

void SettingsScreen::Update() {
    engine::AudioDevice& device = engine::AudioDevice::Get();
    const auto follow = [&](engine::Slider* slider, engine::SoundGroup group, engine::Text* text) {
        if (!slider) return;
        // The slider wins over the device, so a volume set elsewhere while the screen is open is
        // overwritten and counts as a change.
        if (slider->value != device.GroupVolume(group)) {
            device.SetGroupVolume(group, slider->value);
            changed_ = true;
        }
        Show(text, device.GroupVolume(group));
    };
    follow(soundSlider.Get(), engine::SoundGroup::Sounds, soundValue.Get());
    follow(musicSlider.Get(), engine::SoundGroup::Music, musicValue.Get());
}

void SettingsScreen::Ask(std::optional<GameRegion::Tag> region) {
    // Fills the outer optional even for the nearest region, whose inner one is empty; a later
    // choice replaces an earlier one.
    asked_ = region;
    if (engine::Text* text = regionConfirmText.Get()) text->text = RegionQuestion(region);
    if (engine::Object* dialog = regionConfirm.Get()) dialog->SetActive(true);
}

void SettingsScreen::CancelRegion() {
    asked_.reset();
    if (engine::Object* dialog = regionConfirm.Get()) dialog->SetActive(false);
}

void SettingsScreen::ConfirmRegion() {
    // Tests the outer optional only: after ChooseNearest it holds an empty region, which passes
    // and makes SetRegion forget the stored one.
    if (!asked_) return;
    const std::optional<GameRegion::Tag> region = *asked_;
    // Saves changed volumes before SetRegion quits the game.
    OnDisable();
    if (auto* changer = GetComponent<RegionChanger>()) changer->SetRegion(region);
}

} // namespace client::UI
