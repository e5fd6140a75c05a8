/*
 * Routes clicks, starts and direct calls through PlayMenuSound to the one player, whose PlaySound
 * looks the key up, stops the source that played last and starts the one for the new clip.
 */
#include "client/flow/menu/menu_ui_sound_singleton.h"

#include "platform/engine/platform/logger.h"
#include "platform/engine/widgets/button.h"

namespace client {

void MenuUISoundSingleton::PlaySound(std::string_view key) {
    const std::string* clip = soundAssets.Find(std::string(key));
    if (!clip) {
        engine::Logger::Warn("Key could not be found: " + std::string(key));
        return;
    }
    // Comes after the lookup, so an unknown key leaves the current sound playing.
    if (engine::SoundSource* playing = src.Get()) playing->Stop();
    engine::SoundSource& source = sources_.For(GetObject(), *clip);
    src = &source;
    source.Play();
}

void PlayMenuSound(std::string_view key) {
    MenuUISoundSingleton* player = MenuUISoundSingleton::Instance();
    if (!player) {
        engine::Logger::Warn("MenuUISoundSingleton could not be found");
        return;
    }
    player->PlaySound(key);
}

void SoundTrigger::Trigger() {
    PlayMenuSound(key);
}

void SoundTrigger::OnEnable() {
    engine::Button* button = GetObject().GetComponent<engine::Button>();
    if (!button) return;
    // The handler captures this, so the subscription is kept in clicks_ for OnDisable to drop.
    clicks_ = button->clicked.Subscribe([this] { Trigger(); });
}

void SoundTrigger::OnDisable() {
    clicks_.Reset();
}

void StartSoundTrigger::Start() {
    PlayMenuSound(key);
}

} // namespace client
