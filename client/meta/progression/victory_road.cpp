/*
 * Lays out the victory road, keeps its cards and bar in step with the player's medals and lets one
 * reward be collected at a time. OnShowScreen builds the cards on the first showing and refreshes
 * them; Update repeats the refresh while the screen is visible. Thresholds are judged by
 * RewardsList, while card positions are added up here from sizes and spacing and handed to
 * RoadBarValue. `milestones_` follows the order of the reward list, and those positions depend on
 * it.
 */
#include "client/meta/progression/victory_road.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/meta/progression/screen_templates.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/widgets/layout.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client::UI {

namespace {

// Without an initialised backend the player counts as having no medals, so the getters below still
// give an answer.
std::int32_t PlayerMedals() {
    return BackendSingleton::InstanceInitialized() ? BackendSingleton::Instance()->GetMedals() : 0;
}

glm::vec2 SizeOf(const engine::Object& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    return rect ? rect->size : glm::vec2(0.0f);
}

} // namespace

// The static empty list lets callers hold a reference even when there is no catalogue, so an
// absent road behaves like one without rewards.
const RewardsList& VictoryRoad::Rewards() {
    static const RewardsList none;
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    return catalogue ? catalogue->victoryRoad : none;
}

RewardsList::Neighbours VictoryRoad::GetPreviousAndNextRewards(std::int32_t medals) {
    return Rewards().GetPreviousAndNextRewards(medals);
}

float VictoryRoad::GetProgressToNextReward(std::int32_t medals) {
    return Rewards().GetProgressToNextReward(medals);
}

// Current means the highest threshold reached, whether or not that reward has been collected.
std::shared_ptr<Reward> VictoryRoad::GetCurrentReward() const {
    return GetPreviousAndNextRewards(PlayerMedals()).previous;
}

std::optional<std::int32_t> VictoryRoad::GetMedalsForNextReward() const {
    const auto next = GetPreviousAndNextRewards(PlayerMedals()).next;
    return next ? std::optional(next->unlockMedals) : std::nullopt;
}

std::optional<std::int32_t> VictoryRoad::GetMedalsForPreviousReward() const {
    const auto previous = GetPreviousAndNextRewards(PlayerMedals()).previous;
    return previous ? std::optional(previous->unlockMedals) : std::nullopt;
}

RewardMilestone* VictoryRoad::GetMilestoneForReward(const Reward* reward) const {
    if (!reward) return nullptr;
    for (const auto& card : milestones_)
        if (RewardMilestone* milestone = card.Get(); milestone && milestone->IsDisplaying(reward)) return milestone;
    return nullptr;
}

void VictoryRoad::UpdateLayout() {
    const RewardsList& road = Rewards();
    engine::Object* root = rootTransform.Get();
    if (!view.Get() || !root || road.rewards.empty()) {
        engine::Logger::Error("UpdateLayoutPreconditions failed!");
        return;
    }
    WarnAboutAnyGuidCollisions();
    // Earlier cards go; the bar that shares their row stays.
    for (engine::Object* child : root->Children()) {
        if (!child->GetComponent<RewardMilestone>()) continue;
        // Switched off first, so the old card is out of sight whenever its destruction takes
        // effect.
        child->SetActive(false);
        GetWorld().Destroy(*child);
    }
    milestones_.clear();
    for (const auto& reward : road.rewards) {
        const std::string& own = reward->customView;
        // A reward may name its own template. If it names none, or the template cannot be built,
        // the card is copied from the common `view` instead.
        engine::Object* made = own.empty() ? nullptr : ScreenTemplates::Instantiate(GetWorld(), own, root);
        if (!made) {
            made = &engine::Instantiate(*view.Get(), root);
            made->SetActive(true);
        }
        RewardMilestone* milestone = made->GetComponent<RewardMilestone>();
        if (!milestone) {
            engine::Logger::Error("The card of " + reward->GetRewardName() + " has no reward milestone");
            continue;
        }
        milestone->BakeReward(reward);
        milestones_.emplace_back(milestone);
    }
}

void VictoryRoad::WarnAboutAnyGuidCollisions() const {
    if (const auto warning = Rewards().GuidCollisionWarning()) engine::Logger::Warn(*warning);
}

void VictoryRoad::UpdateScreen() {
    if (!IsScreenInstanceVisible() || !BackendSingleton::InstanceInitialized()) return;
    DisplayProgress();
    // Looked up once per refresh and shared by all cards. The local pointer keeps the reward alive
    // while the cards compare against its address.
    const auto next = GetPreviousAndNextRewards(PlayerMedals()).next;
    for (const auto& card : milestones_)
        if (RewardMilestone* milestone = card.Get()) milestone->DisplayReward(next.get());
    if (engine::Text* text = currentMedals.Get()) text->text = medalsCount_.Get(PlayerMedals());
}

// Adds up the row from the cards' own sizes. Without a layout group on the root, the root's width
// stands in.
float VictoryRoad::RowLength() const {
    const engine::Object* root = rootTransform.Get();
    if (!root) return 0;
    const auto* row = root->GetComponent<engine::LayoutGroup>();
    std::vector<glm::vec2> sizes;
    for (const auto& card : milestones_)
        if (const RewardMilestone* milestone = card.Get()) sizes.push_back(SizeOf(milestone->GetObject()));
    return row ? row->ContentLength(sizes) : SizeOf(*root).x;
}

// Walks the cards from the left padding until it meets the reward. With padding 10, spacing 5 and
// widths 100 and 60, the second centre is 10 + 100 + 5 + 30 = 145. The result is empty when no
// card shows the reward.
std::optional<float> VictoryRoad::VisualCenter(const Reward* reward) const {
    const engine::Object* root = rootTransform.Get();
    const auto* row = root ? root->GetComponent<engine::LayoutGroup>() : nullptr;
    float x = row ? row->padding.x : 0.0f;
    for (const auto& card : milestones_) {
        const RewardMilestone* milestone = card.Get();
        if (!milestone) continue;
        const float width = SizeOf(milestone->GetObject()).x;
        if (milestone->IsDisplaying(reward)) return x + width / 2;
        x += width + (row ? row->spacing : 0.0f);
    }
    return std::nullopt;
}

float VictoryRoad::MarginOf(const Reward* reward) const {
    // Only a reward that names its own template has a margin; a card of the common view counts as
    // zero whatever its field says.
    if (!reward || reward->customView.empty()) return 0;
    // A card is a copy of its template, margin included.
    const RewardMilestone* card = GetMilestoneForReward(reward);
    return card ? card->rewardMarginUnits : 0.0f;
}

void VictoryRoad::DisplayProgress() {
    engine::Slider* slider = expSlider.Get();
    if (!slider) return;
    if (Rewards().rewards.empty()) {
        slider->SetValue(100, false);
        return;
    }
    const std::int32_t medals = PlayerMedals();
    const auto [previous, next] = GetPreviousAndNextRewards(medals);
    const float length = RowLength();
    RoadBarGeometry geometry{.barMin = 0, .barMax = length};
    // Positions count from the row's start, so the left edge is 0. A missing previous reward puts
    // its centre at that edge, and a missing next one puts it at the row's far end.
    geometry.previousCenter = previous ? VisualCenter(previous.get()).value_or(0) : 0;
    geometry.nextCenter = next ? VisualCenter(next.get()).value_or(length) : length;
    geometry.previousMargin = MarginOf(previous.get());
    geometry.nextMargin = MarginOf(next.get());
    bool dropped = false;
    const float value = RoadBarValue(geometry, medals, previous ? previous->unlockMedals : 0,
                                     next ? std::optional(next->unlockMedals) : std::nullopt, &dropped);
    if (dropped)
        engine::Logger::Warn("Margins are too big for the amount of visual distance between " +
                             (previous ? previous->GetRewardName() : "") + " and " +
                             (next ? next->GetRewardName() : ""));
    slider->minValue = 0;
    // The range equals the row's length, in the same units as the centres, so a value of 145 ends
    // the bar at a card centred on 145.
    slider->maxValue = length;
    slider->SetValue(value, false);
}

void VictoryRoad::CenterOnCurrentReward() {
    const auto current = GetCurrentReward();
    const std::optional<float> centre = current ? VisualCenter(current.get()) : std::nullopt;
    engine::ScrollView* scroll = scrollRect.Get();
    // Before the first threshold is reached there is no current reward, and the scroll position
    // stays as it is.
    if (!centre || !GetMilestoneForReward(current.get())) {
        engine::Logger::Info("Current milestone could not be found.");
        return;
    }
    if (!scroll) return;
    // Before its first layout the view knows neither its width nor its content's: centre again after it.
    const auto* rect = scroll->GetObject().GetComponent<engine::RectTransform>();
    const float viewWidth = rect ? rect->LaidOut().size.x : 0.0f;
    // Set both ways, so a call that finds a laid-out view also ends the retries that Update makes.
    centrePending_ = viewWidth <= 0;
    if (centrePending_) return;
    // Puts the card in the middle of the view but not left of the start: centre 500 in a view 300
    // wide scrolls to 350, while centre 100 would give -50 and becomes 0. The vertical offset is
    // kept.
    scroll->ScrollTo({std::max(0.0f, *centre - viewWidth / 2), scroll->offset.y});
}

void VictoryRoad::CollectReward(RewardMilestone& milestone) {
    if (collecting_) {
        engine::Logger::Info("Skipping collecting reward because we're already collecting one.");
        return;
    }
    // Raised before Collect is called. If it were raised afterwards, a collect that finished at
    // once would leave it set, and each later tap would be skipped.
    collecting_ = true;
    TaskExtensions::RaiseAnyExceptions(Collect(milestone));
}

// Takes the card by reference across the wait, so the card must live until RewardPressed has
// finished.
engine::Task<> VictoryRoad::Collect(RewardMilestone& milestone) {
    // The flag is cleared on every way out, failures included.
    std::exception_ptr failure;
    try {
        co_await milestone.RewardPressed();
    } catch (...) {
        failure = std::current_exception();
    }
    collecting_ = false;
    if (failure) std::rethrow_exception(failure);
}

// Only asks the menu to hide the road. The session is ended by Update once it finds the screens
// gone.
void VictoryRoad::ClosePressed() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetVictoryRoad(false);
}

void VictoryRoad::OnShowScreen(bool first) {
    // The cards have to exist before the refresh and the centring, which both work through
    // `milestones_`.
    if (first) UpdateLayout();
    UpdateScreen();
    // A set `showingReward_` skips the centring for this one showing and leaves the scroll
    // position alone; clearing it lets the next showing centre again.
    if (!showingReward_) CenterOnCurrentReward();
    showingReward_ = false;
    PlayerEvents* hub = PlayerEvents::Instance();
    // A session that is still running is kept when the road shows again, so coming back from a
    // reveal does not start a second one.
    if (hub && !sessionStarted_) {
        hub->victoryRoadSession.StartSession(HasUnlockedButUncollectedReward(), true);
        sessionStarted_ = true;
    }
}

void VictoryRoad::Update() {
    UpdateScreen();
    if (centrePending_ && IsScreenInstanceVisible()) CenterOnCurrentReward();
    // The session lasts while the road or either reveal screen is visible, so a reveal that covers
    // the road does not end it.
    if (!sessionStarted_ || RewardsScreen::IsScreenVisible() || HeroRewardsScreen::IsScreenVisible() ||
        IsScreenInstanceVisible())
        return;
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->victoryRoadSession.EndSession();
    sessionStarted_ = false;
}

} // namespace client::UI
