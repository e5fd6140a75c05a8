#include "client/flow/menu/menu_ui_sound_singleton.h"

#include "platform/engine/platform/logger.h"

namespace client {

void MenuUISoundSingleton::PlaySound(std::string_view key) {
    const auto found = soundAssets.soundList.find(std::string(key));
    if (found == soundAssets.soundList.end()) {
        engine::Logger::Warn("Key could not be found: " + std::string(key));
        return;
    }
    if (engine::SoundSource* playing = src.Get()) playing->Stop();
    engine::SoundSource& source = sources_.For(GetObject(), found->second);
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

void StartSoundTrigger::Start() {
    PlayMenuSound(key);
}

} // namespace client
