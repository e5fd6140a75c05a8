/*
 * Holds the process's mixer output, the cache of loaded sounds and the set of playing sources.
 * Sources enter the set when they start and leave it when they stop, which is how a changed group
 * volume finds them. `Open` has to come before `Load`, because a sound asked for while silent is
 * cached as empty under its name.
 */
#include "platform/engine/audio/audio_device.h"

#include "platform/engine/audio/sound_source.h"
#include "platform/engine/platform/logger.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

namespace engine {

Sound::~Sound() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

AudioDevice& AudioDevice::Get() {
    static AudioDevice device;
    return device;
}

bool AudioDevice::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        Logger::Info(std::string("No sound device, playing silence: ") + SDL_GetError());
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Sizes come from what was really opened, which may differ from the request. Stereo 16-bit at
    // 48000 Hz gives 2 * 16 / 8 = 4 bytes a frame and 192000 bytes a second.
    Mix_QuerySpec(&frequency, &format, &channels);
    frameBytes_ = channels * SDL_AUDIO_BITSIZE(format) / 8;
    bytesPerSecond_ = frequency * frameBytes_;
    Mix_AllocateChannels(32);
    open_ = true;
    return true;
}

void AudioDevice::Close() {
    if (!open_) return;
    // -1 halts every channel, so none is still playing a chunk that clearing the cache may free.
    Mix_HaltChannel(-1);
    sounds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

std::shared_ptr<const Sound> AudioDevice::Load(std::string_view name) {
    if (auto found = sounds_.find(name); found != sounds_.end()) return found->second;
    Mix_Chunk* chunk = nullptr;
    if (open_) {
        chunk = Mix_LoadWAV((folder_ / std::string(name)).c_str());
        if (!chunk) Logger::Warn("Cannot load sound " + std::string(name) + ": " + Mix_GetError());
    }
    // A failed load is cached as an empty sound too, so later requests for the name neither retry
    // the file nor warn again.
    auto sound = std::make_shared<const Sound>(chunk);
    sounds_.emplace(std::string(name), sound);
    return sound;
}

void AudioDevice::SetGroupVolume(SoundGroup group, float volume) {
    groupVolumes_[static_cast<std::size_t>(group)] = std::clamp(volume, 0.0f, 1.0f);
    // A source may stop while it is told, so the set is walked over a copy.
    const std::vector<SoundSource*> playing(playing_.begin(), playing_.end());
    for (SoundSource* source : playing)
        if (source->group == group) source->SetVolume(source->volume);
}

void AudioDevice::Playing(SoundSource& source, bool playing) {
    if (playing)
        playing_.insert(&source);
    else
        playing_.erase(&source);
}

} // namespace engine
