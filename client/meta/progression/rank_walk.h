#pragma once

#include "client/backend/progression.h"

#include <cstdint>
#include <optional>
#include <string>

namespace client {

/// The rank screen's walk from the ranked points before a match to those after it, one trophy a step,
/// with rank and tier announcements on the way. Trophies from a win streak are held back from the first walk
/// and added after it with a line of their own. The screen runs the pending step when its delay is over and
/// redraws from what the step reports.
class RankWalk {
public:
    enum class Step { UpdateDisplayedRank, RankUp, TierUp, RankDown, TierDown, DonePopIn };
    struct Timing {
        float initTime = 0.6f;
        float trophyFillTime = 0.35f;
        float rankUpTime = 1.2f;
        float tierUpTime = 1.8f;
        float bonusTrophiesTime = 1.0f;
    };
    /// What a step changed, for the screen to redraw.
    struct Changes {
        bool tier = false;     ///< Rebuild the trophy row and the tier badge.
        bool rank = false;     ///< Redraw the rank badge and text.
        bool trophies = false; ///< Refill the trophy row.
        bool trophyUp = false; ///< A trophy was gained: play its sound.
        bool announcement = false;
        bool bonus = false; ///< The streak line appeared.
        bool done = false;  ///< The walk is over: show the Done button.
    };
    struct Pending {
        Step step;
        float delay;
    };

    RankWalk(RanksAndTiers ladder, std::int32_t before, std::int32_t after, std::int32_t bonusTrophies, Timing timing);

    /// The first step, due after the initial delay.
    const std::optional<Pending>& Next() const { return currentTransition_; }
    /// Runs the pending step (which becomes none first, so the step may plan the next) and tells what changed.
    Changes ExecuteTransition();

    const RanksAndTiers::Ranking& Displayed() const { return rankDisplayed; }
    /// The filled trophies to draw: the displayed count, except that the step that fills a rank's last
    /// trophy shows the full row until the rank-up redraws it.
    std::int32_t ShownTrophies() const { return shown_; }
    const std::string& AnnouncementText() const { return announcement_; }
    const std::string& BonusTrophyText() const { return bonusText_; }
    bool IsDone() const { return done_; }

    /// "trophy" for one, else "trophies".
    static std::string TrophiesWord(std::int64_t count);

private:
    void Transition(Step step, float delay) { currentTransition_ = Pending{step, delay}; }
    void UpdateDisplayedRank(Changes& changes);
    void Announce(Changes& changes, std::string text, Step next, float delay);
    void DonePopIn(Changes& changes);

    RanksAndTiers ladder_;
    std::int32_t after_;
    std::int32_t bonusTrophies_;
    Timing timing_;
    RanksAndTiers::Ranking rankDisplayed;
    RanksAndTiers::Ranking rankTarget;
    std::string announcement_;
    std::string bonusText_;
    std::optional<Pending> currentTransition_;
    std::int32_t shown_ = 0;
    bool holdShown_ = false;
    bool done_ = false;
};

} // namespace client
