#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

namespace client {

/// In a try match: shows its first child only when the try was started from the hero tutorial, which resumes
/// once the player leaves.
class ShowDuringTryRookie : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(ShowDuringTryRookie, (), (), (), ())

protected:
    void Start() override;
};

/// The try match's exit message reports that it was used.
class RookieTryTextEvent : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(RookieTryTextEvent, (), (TrackRookieText), (), ())

    /// Sends "rookie_onboarding_try_exit_msg" while the analytics hub exists.
    void TrackRookieText();
};

} // namespace client
