#pragma once

#include "client/flow/menu/screen.h"
#include "client/meta/progression/on_demand_screen_behavior.h"
#include "client/meta/progression/rank_walk.h"
#include "client/modes/end/end_game_records.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/sound_source.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace client::UI {

/// One trophy of the rank screen's row: filled or empty, each its own picture.
class EndGameRankTrophy : public engine::Component {
public:
    engine::Handle<engine::ImageView> img;
    std::string filledTrophy = "icons/trophy.svg";      ///< Resource path of the won trophy's picture.
    std::string emptyTrophy = "icons/trophy_empty.svg"; ///< Resource path of a trophy still to win.
    BOOST_DESCRIBE_CLASS(EndGameRankTrophy, (), (img, filledTrophy, emptyTrophy), (), ())

    void UpdateState(bool filled);
    bool IsFilled() const { return filled_; }

private:
    bool filled_ = false;
};

/// The second end-of-match screen of an online match: the ranked tier, rank and trophy row as they were,
/// walked one trophy at a time to the value after the match, with rank and tier announcements and the win
/// streak's trophies added last. A tap on the screen skips the wait before the next step.
class EndGameRankScreen : public Screen<EndGameRankScreen> {
public:
    std::vector<engine::Handle<engine::Object>> disableOnStart;
    engine::Handle<engine::Object> trophyHierarchy;
    engine::Handle<engine::Object> trophyView; ///< Template (inactive) with an `EndGameRankTrophy`.
    /// Parent and scale of the tier's badge, built from the template that the tier names.
    engine::Handle<engine::Object> tierViewHierarchy;
    glm::vec3 tierViewScale{1.0f};
    engine::Handle<engine::Text> rankText;
    /// Parent and scale of the rank's badge, built from the template that the tier names for the rank.
    engine::Handle<engine::Object> rankViewHierarchy;
    glm::vec3 rankViewScale{1.0f};
    engine::Handle<engine::Text> announcementText;
    engine::Handle<engine::Text> bonusTrophyText;
    engine::Handle<engine::Object> normalLayout;
    engine::Handle<engine::Object> highestRankLayout;
    engine::Handle<engine::Text> maxTierTrophiesText;
    engine::Handle<engine::Text> maxTierNameText;
    engine::Handle<engine::SoundSource> trophyUpSound;
    engine::Handle<engine::Animator> screenPopIn;
    engine::Handle<engine::Animator> donePopIn;
    engine::Handle<engine::Animator> announcementPopIn;
    engine::Handle<engine::Animator> bonusTrophiesPopIn;
    float initTime = 0.6f;
    float trophyFillTime = 0.35f;
    float rankUpTime = 1.2f;
    float tierUpTime = 1.8f;
    float bonusTrophiesTime = 1.0f;
    BOOST_DESCRIBE_CLASS(EndGameRankScreen, (Screen<EndGameRankScreen>),
                         (disableOnStart, trophyHierarchy, trophyView, tierViewHierarchy, tierViewScale, rankText,
                          rankViewHierarchy, rankViewScale, announcementText, bonusTrophyText, normalLayout,
                          highestRankLayout, maxTierTrophiesText, maxTierNameText, trophyUpSound, screenPopIn,
                          donePopIn, announcementPopIn, bonusTrophiesPopIn, initTime, trophyFillTime, rankUpTime,
                          tierUpTime, bonusTrophiesTime, DonePressed, SkipWait),
                         (), ())

    /// Starts the walk from `before` to `after` ranked points on `ladder`.
    void Setup(const RanksAndTiers& ladder, std::int32_t before, std::int32_t after, std::int32_t bonusTrophies);
    /// The Done button: on to the rewards screen.
    void DonePressed();
    /// A tap: the pending step runs now.
    void SkipWait();
    const RankWalk* Walk() const { return walk_.get(); }
    std::size_t TrophyCount() const { return trophyInstances.size(); }
    /// The badges built for the tier and the rank on show; null before the first set-up or without a template.
    engine::Object* TierInstance() const { return tierInstance.Get(); }
    engine::Object* RankInstance() const { return rankInstance.Get(); }
    std::size_t FilledTrophies() const;

protected:
    void Update() override;

private:
    void Apply(const RankWalk::Changes& changes);
    void ConfigureTier();
    void ConfigureRank();
    void ConfigureTrophies();
    std::unique_ptr<RankWalk> walk_;
    float waited_ = 0;
    std::vector<engine::Handle<EndGameRankTrophy>> trophyInstances;
    engine::Handle<engine::Object> tierInstance;
    engine::Handle<engine::Object> rankInstance;
};

/// Sets the rank screen up from the end-of-match record when its menu state is entered.
class EndGameRankScreenBehavior : public OnDemandScreenBehavior<EndGameRankScreen> {
public:
    EndGameRankScreenBehavior() : OnDemandScreenBehavior("meta/screens/rank_screen.json") {}
    /// True while there is no ranked result of an online match to walk.
    static bool SkipScreen() { return EndGameRecords::SkipRankScreen(); }

protected:
    void ShowScreen() override;
};

} // namespace client::UI
