/*
 * Runs the background music as a small state machine spread over two callbacks. FixedUpdate
 * compares the active scene's name with the cached one and begins a fade-out when they differ.
 * Update moves the volume and, once the old track is silent, raises playNextSong, on which a later
 * FixedUpdate picks the scene's track and begins its fade-in. Both work on the source held in src.
 */
#include "client/flow/menu/music_controller.h"

#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client {

namespace {

constexpr const char* MenuSceneName = "Menu";

} // namespace

void MusicController::OnCreate() {
    PersistentSingleton<MusicController>::OnCreate();
    // The base step can leave this object destroyed, and then no source may be set up on it.
    if (GetObject().IsDestroyed()) return;
    engine::SoundSource& source = sources_.For(GetObject(), menuMusic);
    source.group = engine::SoundGroup::Music;
    source.loop = true;
    source.volume = MenuVolume;
    src = &source;
    cachedSceneName = GetWorld().ActiveScene().Name();
    if (playOnCreate) source.Play();
}

void MusicController::FixedUpdate() {
    const std::string& scene = GetWorld().ActiveScene().Name();
    if (scene != cachedSceneName) {
        cachedSceneName = scene;
        StartFadeOut();
    }
    if (fading || !playNextSong) return;
    if (cachedSceneName == MenuSceneName) {
        engine::Logger::Info("Starting Menu Music");
        StartFadeIn(menuMusic, MenuVolume);
    } else {
        engine::Logger::Info("Starting Battle Music");
        StartFadeIn(battleMusic, BattleVolume);
    }
}

void MusicController::StartFadeOut() {
    engine::SoundSource* source = src.Get();
    if (!source) return;
    fading = true;
    // Starts from the current volume, so interrupting a fade-in at 0.04 falls from 0.04 and still
    // takes a second.
    fade_ = Fade{false, source->volume, 0};
}

void MusicController::StartFadeIn(const std::string& clip, float target) {
    engine::SoundSource& source = sources_.For(GetObject(), clip);
    source.group = engine::SoundGroup::Music;
    source.loop = true;
    src = &source;
    fading = true;
    playNextSong = false;
    source.SetVolume(0);
    source.Play();
    fade_ = Fade{true, 0, target};
}

void MusicController::Update() {
    engine::SoundSource* source = src.Get();
    if (!fade_ || !source) return;
    const float step = GetWorld().Clock().deltaTime / FadeSeconds;
    if (!fade_->in) {
        // From 0.1 with frames of 0.02 s, each frame takes off 0.002, which reaches silence in
        // about 50 frames.
        if (source->volume > 0) source->SetVolume(std::max(0.0f, source->volume - fade_->from * step));
        if (source->volume > 0) return;
        source->Stop();
        source->SetVolume(fade_->from);
        fading = false;
        playNextSong = true;
        fade_.reset();
        return;
    }
    if (source->volume < fade_->target) source->SetVolume(source->volume + fade_->target * step);
    if (source->volume < fade_->target) return;
    // The last step can overshoot, so the volume is set to the exact target.
    source->SetVolume(fade_->target);
    fading = false;
    fade_.reset();
}

} // namespace client
