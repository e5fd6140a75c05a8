/*
 * Plays a clip on a mixer channel picked at each start. The mixer reuses channels, so a kept
 * number may by now carry another source's sound; `IsPlaying` therefore also compares the chunk,
 * and `Stop` and `SetVolume` ask it before touching the channel.
 */
#include "platform/engine/audio/sound_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

SoundSource::~SoundSource() {
    Stop();
}

void SoundSource::Start() {
    if (playOnStart) Play();
}

void SoundSource::Play() {
    Stop();
    AudioDevice& device = AudioDevice::Get();
    if (device.Silent() || clip.empty()) return;
    if (!sound_ || loadedClip_ != clip) {
        sound_ = device.Load(clip);
        loadedClip_ = clip;
    }
    Mix_Chunk* chunk = sound_ ? sound_->Chunk() : nullptr;
    if (!chunk) return;
    Mix_Chunk* played = chunk;
    if (offset > 0) {
        const Uint32 frame = static_cast<Uint32>(std::max(1, device.FrameBytes()));
        // Rounds down to a whole frame so that the left and right samples stay in step: at 192000
        // bytes a second and 4 a frame, 0.0001 s is 19 bytes, cut to 16.
        const Uint32 skip =
            static_cast<Uint32>(std::lround(offset * static_cast<float>(device.BytesPerSecond()))) / frame * frame;
        if (skip >= chunk->alen) return;
        // This chunk points into the samples of `sound_` without copying them, so `sound_` must be
        // kept while the part plays; `Play` stops the old part before it replaces the sound.
        part_ = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
        played = part_;
    }
    channel_ = Mix_PlayChannel(-1, played, loop ? -1 : 0);
    if (channel_ < 0) return;
    Mix_Volume(channel_, MixerVolume(volume, group));
    device.Playing(*this, true);
}

void SoundSource::Stop() {
    if (channel_ >= 0 && IsPlaying()) Mix_HaltChannel(channel_);
    AudioDevice::Get().Playing(*this, false);
    channel_ = -1;
    if (part_) {
        Mix_FreeChunk(part_);
        part_ = nullptr;
    }
}

bool SoundSource::IsPlaying() const {
    if (channel_ < 0 || AudioDevice::Get().Silent()) return false;
    Mix_Chunk* playing = Mix_GetChunk(channel_);
    return Mix_Playing(channel_) && (playing == part_ || (sound_ && playing == sound_->Chunk()));
}

void SoundSource::SetVolume(float value) {
    volume = value;
    if (IsPlaying()) Mix_Volume(channel_, MixerVolume(volume, group));
}

int SoundSource::MixerVolume(float value, SoundGroup group) {
    // A volume of 0.5 in a group at 0.5 is heard at 0.25, which is 32 of the mixer's 128.
    const float heard = std::clamp(value, 0.0f, 1.0f) * AudioDevice::Get().GroupVolume(group);
    return static_cast<int>(std::lround(heard * MIX_MAX_VOLUME));
}

} // namespace engine
