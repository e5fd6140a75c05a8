#pragma once

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0; ///< Seconds from the clip's start.
    float value = 0;
    BOOST_DESCRIBE_CLASS(Keyframe, (), (time, value), (), ())
};

/// The values of one property over time, linear between keys and held before the first and after the last.
/// `path` names the object below the animator's (slash-separated, "" for its own); `property` is
/// "position.x" (also y, z), "rotation.x" (Euler degrees), "scale.x", "active", or a component field as
/// "<Type>.<field path>", for example "Image.color.w".
struct Curve {
    std::string path;
    std::string property;
    std::vector<Keyframe> keys;

    float Sample(float time) const;
    BOOST_DESCRIBE_CLASS(Curve, (), (path, property, keys), (), ())
};

/// A named moment of a clip; reaching it calls `OnAnimationEvent(name)` on the animator's object.
struct ClipEvent {
    float time = 0;
    std::string name;
    BOOST_DESCRIBE_CLASS(ClipEvent, (), (time, name), (), ())
};

/// A key-framed animation.
struct Clip {
    std::string name;
    float length = 1; ///< Seconds; a clip without keys still lasts this long.
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<ClipEvent> events;
    BOOST_DESCRIBE_CLASS(Clip, (), (name, length, loop, curves, events), (), ())
};

} // namespace engine
