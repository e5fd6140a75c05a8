/*
 * Plays a player's change in ranked points as timed steps on the end-of-match rank screen. The
 * behavior's ShowScreen either jumps on to the rewards or hands the recorded points to Setup,
 * which creates a RankWalk and draws its starting state. Update then counts time towards the
 * walk's next delay, executes the step and passes the resulting change flags to Apply, which
 * redraws just those parts. The Configure methods read walk_ without a check, so Setup has to run
 * before them.
 */
#include "client/meta/progression/end_game_rank_screen.h"

#include "client/flow/menu/menu_ui_animator.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/meta/progression/screen_templates.h"
#include "client/modes/end/end_game_records.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client::UI {

namespace {

// An unset animator, or one without a Show parameter, is skipped, so a layout may leave out a
// pop-in.
void Pop(const engine::Handle<engine::Animator>& handle) {
    engine::Animator* animator = handle.Get();
    if (animator && animator->HasParameter("Show")) animator->SetTrigger("Show");
}

void SetText(const engine::Handle<engine::Text>& handle, std::string text) {
    if (engine::Text* widget = handle.Get()) widget->text = std::move(text);
}

/// Replaces `instance` with the badge template `view` under `parent`, at the parent's origin and `scale`.
/// No template name or no parent leaves no badge.
void RebuildBadge(engine::World& world, engine::Handle<engine::Object>& instance,
                  const std::optional<std::string>& view, const engine::Handle<engine::Object>& parent,
                  glm::vec3 scale) {
    // The old badge goes and the handle is emptied before the early returns, so a missing parent,
    // name or template leaves no stale badge behind.
    if (engine::Object* old = instance.Get()) world.Destroy(*old);
    instance = {};
    engine::Object* under = parent.Get();
    if (!under || !view || view->empty()) return;
    engine::Object* made = ScreenTemplates::Instantiate(world, "meta/ranks/" + *view + ".json", under);
    if (!made) return;
    made->local.position = glm::vec3(0.0f);
    made->local.scale = scale;
    instance = engine::Handle<engine::Object>(made);
}

} // namespace

void EndGameRankTrophy::UpdateState(bool filled) {
    filled_ = filled;
    if (engine::ImageView* image = img.Get()) image->source = filled ? filledTrophy : emptyTrophy;
}

void EndGameRankScreen::Setup(const RanksAndTiers& ladder, std::int32_t before, std::int32_t after,
                              std::int32_t bonusTrophies) {
    for (const auto& object : disableOnStart)
        if (engine::Object* hidden = object.Get()) hidden->SetActive(false);
    engine::Logger::Info("Ranked points before: " + std::to_string(before) +
                         " rankedPoints after: " + std::to_string(after));
    // Negative inputs count as zero: a record of -5 to 2 walks from 0 to 2.
    walk_ = std::make_unique<RankWalk>(
        ladder, std::max(before, 0), std::max(after, 0), std::max(bonusTrophies, 0),
        RankWalk::Timing{initTime, trophyFillTime, rankUpTime, tierUpTime, bonusTrophiesTime});
    waited_ = 0;
    SetText(announcementText, "");
    SetText(bonusTrophyText, walk_->BonusTrophyText());
    Pop(screenPopIn);
    // ConfigureTier reads walk_, so it must follow the walk's creation; it also fills the trophy
    // row.
    ConfigureTier();
    ConfigureRank();
}

void EndGameRankScreen::DonePressed() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetTrigger(MenuParameter::EndOfGameRewards);
}

void EndGameRankScreen::SkipWait() {
    if (!walk_ || !walk_->Next()) return;
    // Resetting the wait gives the following step its full delay after a tap.
    waited_ = 0;
    Apply(walk_->ExecuteTransition());
}

std::size_t EndGameRankScreen::FilledTrophies() const {
    return static_cast<std::size_t>(
        std::count_if(trophyInstances.begin(), trophyInstances.end(),
                      [](const auto& trophy) { return trophy.Get() && trophy.Get()->IsFilled(); }));
}

void EndGameRankScreen::Update() {
    // The walk moves only while the player can see it.
    if (!walk_ || !IsScreenInstanceVisible()) return;
    const auto next = walk_->Next();
    if (!next) return;
    waited_ += GetWorld().Clock().deltaTime;
    if (waited_ < next->delay) return;
    // Time beyond the delay is dropped, and one frame runs at most one step: with a delay of 0.35
    // s and frames of 0.1 s, the step runs on the fourth frame and the next wait starts from 0.
    waited_ = 0;
    Apply(walk_->ExecuteTransition());
}

void EndGameRankScreen::Apply(const RankWalk::Changes& changes) {
    // The walk has already advanced, so the redraws read the new state. The tier goes first
    // because it replaces the trophy row that the later calls fill.
    if (changes.tier) ConfigureTier();
    if (changes.rank) ConfigureRank();
    if (changes.trophies) ConfigureTrophies();
    if (changes.trophyUp)
        if (engine::SoundSource* sound = trophyUpSound.Get()) sound->Play();
    if (changes.announcement) {
        Pop(announcementPopIn);
        SetText(announcementText, walk_->AnnouncementText());
    }
    if (changes.bonus) {
        Pop(bonusTrophiesPopIn);
        SetText(bonusTrophyText, walk_->BonusTrophyText());
    }
    if (changes.done) Pop(donePopIn);
}

void EndGameRankScreen::ConfigureTier() {
    for (const auto& trophy : trophyInstances)
        if (EndGameRankTrophy* old = trophy.Get()) GetWorld().Destroy(old->GetObject());
    trophyInstances.clear();
    const RanksAndTiers::Ranking& shown = walk_->Displayed();
    engine::Object* view = trophyView.Get();
    engine::Object* parent = trophyHierarchy.Get();
    if (view && parent)
        for (std::int32_t i = 0; i < shown.tier.rankedPointsPerRank; ++i) {
            engine::Object& made = engine::Instantiate(*view, parent);
            // The template is kept inactive, so each clone has to be switched on.
            made.SetActive(true);
            if (auto* trophy = made.GetComponent<EndGameRankTrophy>()) trophyInstances.emplace_back(trophy);
        }
    RebuildBadge(GetWorld(), tierInstance, shown.tier.tierView, tierViewHierarchy, tierViewScale);
    // The layouts switch before ConfigureTrophies, which checks whether highestRankLayout is
    // active to decide on the max-tier texts.
    if (engine::Object* normal = normalLayout.Get()) normal->SetActive(!shown.isMaxTier);
    if (engine::Object* highest = highestRankLayout.Get()) highest->SetActive(shown.isMaxTier);
    ConfigureTrophies();
}

void EndGameRankScreen::ConfigureRank() {
    const RanksAndTiers::Ranking& shown = walk_->Displayed();
    SetText(rankText, shown.ToString());
    RebuildBadge(GetWorld(), rankInstance, shown.tier.GetViewForRank(shown.rank), rankViewHierarchy, rankViewScale);
}

void EndGameRankScreen::ConfigureTrophies() {
    const RanksAndTiers::Ranking& shown = walk_->Displayed();
    // Indices below the shown count are filled: with 3 of 5 shown, 0 to 2 are filled and 3 and 4
    // are empty.
    for (std::size_t i = 0; i < trophyInstances.size(); ++i)
        if (EndGameRankTrophy* trophy = trophyInstances[i].Get())
            trophy->UpdateState(static_cast<std::int32_t>(i) < walk_->ShownTrophies());
    if (engine::Object* highest = highestRankLayout.Get(); highest && highest->ActiveSelf()) {
        SetText(maxTierNameText, shown.tier.tier);
        SetText(maxTierTrophiesText, "x " + std::to_string(shown.pointsTowardsNextRank));
    }
}

void EndGameRankScreenBehavior::ShowScreen() {
    // Without a ranked result of an online match there is nothing to walk: straight on to the rewards.
    if (SkipScreen()) {
        if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetTrigger(MenuParameter::EndOfGameRewards);
        return;
    }
    EndGameRankScreen* screen = InstantiateIfMissing();
    const auto& record = EndGameRecords::Rank();
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    // Setup runs before the base ShowScreen, so the screen appears already at its starting rank.
    // Without a record or catalogue no new walk starts, and a screen that never had one stays idle
    // in Update and SkipWait.
    if (screen && record && catalogue)
        screen->Setup(catalogue->tiers, record->rankedPointsBefore, record->rankedPointsAfter, record->bonusTrophies);
    Screen<EndGameRankScreen>::ShowScreen();
}

} // namespace client::UI
