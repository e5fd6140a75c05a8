#pragma once

#include "platform/engine/audio/sound_source.h"
#include "platform/engine/scene/object.h"

#include <map>
#include <string>
#include <string_view>

namespace client {

/// One sound source per clip on one object. A source loads its sound once, so a player that switches
/// between clips keeps a source for each rather than renaming the clip of one.
class ClipSources {
public:
    /// The source on `object` that plays `clip`, made (silent until played) on first use.
    engine::SoundSource& For(engine::Object& object, std::string_view clip) {
        auto found = sources_.find(clip);
        if (found != sources_.end() && found->second) return *found->second;
        auto& source = object.AddComponent<engine::SoundSource>();
        source.clip = std::string(clip);
        sources_[std::string(clip)] = &source;
        return source;
    }

private:
    std::map<std::string, engine::Handle<engine::SoundSource>, std::less<>> sources_;
};

} // namespace client
