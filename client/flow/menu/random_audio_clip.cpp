/*
 * Starts sounds when components come to life: a random clip on a source the object already has, or
 * an ability's clip on a source added for it.
 */
#include "client/flow/menu/random_audio_clip.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

namespace client {

void RandomAudioClip::Start() {
    auto* source = GetComponent<engine::SoundSource>();
    if (!source || clips.empty()) return;
    // The empty check above keeps this from drawing out of an empty range.
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(clips.size()));
    source->clip = clips[static_cast<std::size_t>(index)];
    source->Play();
}

void AbilitySoundPlayer::Apply(const AbilitySound& sound, engine::SoundSource& source) {
    source.clip = sound.clip;
    source.volume = sound.volume;
    source.loop = sound.loop;
    source.Play();
}

void AbilitySoundPlayer::OnCreate() {
    if (sound.clip.empty()) return;
    auto& added = GetObject().AddComponent<engine::SoundSource>();
    source = &added;
    Apply(sound, added);
}

} // namespace client
