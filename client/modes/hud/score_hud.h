#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace sim {
struct Mind;
}

/// The score bar at the top of the match HUD: the local side's score on the left wing, the opposing (or the
/// leading) score on the right, and a clock in the centre. One component per mode that has a bar; they share
/// the drawing and differ in where the scores and colours come from.
namespace client {

class ScoreHUD : public engine::Component {
public:
    engine::Handle<engine::ImageView> leftWing;
    engine::Handle<engine::Text> leftScore;
    engine::Handle<engine::ImageView> center;
    engine::Handle<engine::Text> centerScore;
    engine::Handle<engine::ImageView> rightWing;
    engine::Handle<engine::Text> rightScore;
    /// Seconds of the match since the bar was created, counted in ticks of the simulation's frame, so that a stall
    /// of the machine or a slow frame leaves the clock where every peer's is; never reset.
    float elapsed = 0;

    [[nodiscard]] std::chrono::duration<double> Elapsed() const { return std::chrono::duration<double>(elapsed); }

    BOOST_DESCRIBE_CLASS(ScoreHUD, (), (leftWing, leftScore, center, centerScore, rightWing, rightScore), (), ())

protected:
    void Update() override;
    /// The mode's own part of the frame's update, after the clock has advanced.
    virtual void UpdateScores() = 0;
    void SetClock(std::int64_t seconds);

private:
    /// The tick of the frame in which the bar first saw the match.
    std::optional<std::int32_t> firstTick_;
};

/// Two teams by team index: the bar removes itself in a mode with another number of teams.
class TeamDeathmatchScoreHUD final : public ScoreHUD {
public:
    BOOST_DESCRIBE_CLASS(TeamDeathmatchScoreHUD, (ScoreHUD), (), (), ())

protected:
    void UpdateScores() override;
};

class LastTeamStandingScoreHUD final : public ScoreHUD {
public:
    BOOST_DESCRIBE_CLASS(LastTeamStandingScoreHUD, (ScoreHUD), (), (), ())

protected:
    void UpdateScores() override;
};

/// The bomb bar shows the round timer, or the fuse while the bomb is planted.
class BombDefusalScoreHUD final : public ScoreHUD {
public:
    /// The centre text this frame; none outside play, which leaves the last one shown.
    [[nodiscard]] std::optional<std::string> TimerString() const;
    /// The clock format of a whole number of seconds.
    [[nodiscard]] static std::string SecondsString(std::int64_t seconds);

    BOOST_DESCRIBE_CLASS(BombDefusalScoreHUD, (ScoreHUD), (), (), ())

protected:
    void UpdateScores() override;
};

/// The local player's kills against the leader's.
class DeathmatchScoreHUD final : public ScoreHUD {
public:
    /// The mind with the most kills, the lowest slot among equals; null without minds.
    [[nodiscard]] static const sim::Mind* Leader();

    BOOST_DESCRIBE_CLASS(DeathmatchScoreHUD, (ScoreHUD), (), (), ())

protected:
    void UpdateScores() override;
};

} // namespace client
