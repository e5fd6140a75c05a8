#pragma once

#include "platform/engine/audio/sound_source.h"
#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

namespace client {

/// A sound template object: `CreateNew` plays a fresh copy of it from `audioStartPosition`, so presses that
/// follow each other quickly overlap instead of cutting each other off. A copy removes itself once its sound
/// has ended.
class MenuSound : public engine::Component {
public:
    float audioStartPosition = 0; ///< Seconds into the clip.
    engine::Handle<engine::SoundSource> source;
    BOOST_DESCRIBE_CLASS(MenuSound, (), (audioStartPosition, source, CreateNew), (), ())

    /// Makes and plays a copy of this object beside it; gives the copy.
    MenuSound& CreateNew();

protected:
    void Update() override;

private:
    bool playingCopy_ = false;
};

} // namespace client
