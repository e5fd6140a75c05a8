#pragma once

#include "platform/engine/audio/audio_device.h"
#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

/// Plays one sound on its object: at a volume, looping or once, from an offset into the sound. It stops
/// when disabled or destroyed. A looping sound with an offset loops from that offset. What is heard is `volume`
/// scaled by the player's volume of its `group`.
class SoundSource : public Component {
public:
    std::string clip; ///< Sound name for `AudioDevice::Load`.
    float volume = 1; ///< 0 to 1.
    bool loop = false;
    float offset = 0; ///< Seconds into the sound where playing starts.
    bool playOnStart = false;
    SoundGroup group = SoundGroup::Sounds;
    BOOST_DESCRIBE_CLASS(SoundSource, (), (clip, volume, loop, offset, playOnStart, group, Play, Stop), (), ())

    SoundSource() = default;
    ~SoundSource() override;

    /// Starts the sound from `offset`, stopping what this source was playing.
    void Play();
    void Stop();
    bool IsPlaying() const;
    /// Applies a changed volume to the sound that plays.
    void SetVolume(float value);
    /// The mixer's volume for `volume` in `group` (0 to the mixer's maximum).
    static int MixerVolume(float volume, SoundGroup group);

protected:
    void Start() override;
    void OnDisable() override { Stop(); }

private:
    std::shared_ptr<const Sound> sound_;
    std::string loadedClip_; ///< The clip that `sound_` holds: a changed `clip` is loaded on the next play.
    Mix_Chunk* part_ = nullptr;
    int channel_ = -1;
};

} // namespace engine
