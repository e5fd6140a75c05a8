#pragma once

#include "client/flow/menu/clip_sources.h"
#include "client/foundation/singleton.h"
#include "platform/engine/audio/sound_source.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>

namespace client {

/// The background music: the menu track in the scene "Menu" and the battle track elsewhere. Whenever the
/// active scene changes the playing track fades out over a second and the scene's track fades in over a
/// second, to 0.1 for the menus and 0.05 in battle. Lives for the whole run.
class MusicController : public PersistentSingleton<MusicController> {
public:
    std::string menuMusic;    ///< Sound name of the menu track.
    std::string battleMusic;  ///< Sound name of the battle track.
    bool playOnCreate = true; ///< Whether the menu track starts when the controller is made.
    BOOST_DESCRIBE_CLASS(MusicController, (), (menuMusic, battleMusic, playOnCreate), (), ())

    static constexpr float FadeSeconds = 1;
    static constexpr float MenuVolume = 0.1f;
    static constexpr float BattleVolume = 0.05f;

    /// The source of the track playing (or last played).
    engine::SoundSource* Source() const { return src.Get(); }
    bool Fading() const { return fading; }

protected:
    void OnCreate() override;
    void FixedUpdate() override;
    void Update() override;

private:
    struct Fade {
        bool in = false;
        float from = 0; ///< The volume a fade-out started at.
        float target = 0;
    };

    void StartFadeOut();
    void StartFadeIn(const std::string& clip, float target);

    engine::Handle<engine::SoundSource> src;
    ClipSources sources_;
    std::string cachedSceneName;
    bool fading = false;
    bool playNextSong = false;
    std::optional<Fade> fade_;
};

} // namespace client
