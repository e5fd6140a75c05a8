#pragma once

#include "platform/engine/audio/sound_source.h"
#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace client {

/// Plays one of `clips`, drawn uniformly with the world's random generator, on its object's sound source when
/// it starts. Without a source, or with no clips, it plays nothing.
class RandomAudioClip : public engine::Component {
public:
    std::vector<std::string> clips;
    BOOST_DESCRIBE_CLASS(RandomAudioClip, (), (clips), (), ())

protected:
    void Start() override;
};

/// The sound of an ability effect.
struct AbilitySound {
    std::string clip;
    float volume = 1;
    bool loop = false;
    BOOST_DESCRIBE_CLASS(AbilitySound, (), (clip, volume, loop), (), ())
};

/// Plays its ability sound on a source of its own, added when it is created.
class AbilitySoundPlayer : public engine::Component {
public:
    AbilitySound sound;
    BOOST_DESCRIBE_CLASS(AbilitySoundPlayer, (), (sound), (), ())

    /// Gives `source` the sound's clip, volume and looping and plays it.
    static void Apply(const AbilitySound& sound, engine::SoundSource& source);
    engine::SoundSource* Source() const { return source.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Handle<engine::SoundSource> source;
};

} // namespace client
