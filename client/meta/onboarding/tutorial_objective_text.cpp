/*
 * Follows a tutorial match through its list of objectives. On each Update the index of the current
 * objective is worked out afresh from the simulation frame, and ShowObjective changes the display
 * when it differs from lastObjectiveIdx. Text, markers, shown objects and allowed ability buttons
 * are thus set on a change, not per frame.
 */
#include "client/meta/onboarding/tutorial_objective_text.h"

#include "client/assets/static_collider_baked_data_asset.h"
#include "client/foundation/player_events.h"
#include "client/match/controls/touch_input.h"
#include "client/match/local_player_queries.h"
#include "client/match/sim_runner.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/world.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/state/frame.h"

#include <algorithm>

namespace client {

namespace {

void SetAllActive(const std::vector<engine::Handle<engine::Object>>& objects, bool active) {
    for (const auto& handle : objects)
        if (engine::Object* object = handle.Get()) object->SetActive(active);
}

} // namespace

std::int32_t TutorialObjectiveText::CurrentObjective(const sim::Frame& frame, bool gameOver) const {
    const auto count = static_cast<std::int32_t>(objectives.size());
    // The scan starts from the first entry each time. With two collider entries and a last one
    // without, the first done gives 1, both done gives 2, and 3 follows when the game is over. An
    // entry without a collider before the last is not counted as done, so it holds the list there.
    for (std::int32_t i = 0; i < count; ++i) {
        const Entry& entry = objectives[static_cast<std::size_t>(i)];
        const StaticColliderBakedDataAsset* collider =
            entry.collider ? StaticColliderBakedDataAsset::Find(*entry.collider) : nullptr;
        const bool done =
            entry.collider ? collider != nullptr && collider->CarriesBehaviour(frame) : (i == count - 1 && gameOver);
        if (!done) return i;
    }
    return count;
}

void TutorialObjectiveText::Update() {
    SimRunner* runner = SimRunner::Default();
    sim::Frame* frame = MatchReads::Frame();
    if (!runner || !runner->GameStarted() || !frame || !frame->Global() || !frame->Global()->GameRules.Initialized ||
        !LocalPlayerQueries::LocalPlayer()) {
        // The text is emptied but lastObjectiveIdx stays, so no sub-stage is reported twice when
        // the match can be read again; ShowObjective then refills the text.
        SetText("");
        return;
    }
    // ShowButtons runs on a change of objective only. Were an objective shown before the buttons
    // exist, its permissions and mark would not reach them until the next change.
    if (const TouchInput* buttons = skillButtons ? TouchInput::Instance() : nullptr;
        buttons && !buttons->ButtonsBuilt()) {
        SetText("");
        return;
    }
    const sim::Singleplayer* scenario = MatchReads::Rules<sim::Singleplayer>();
    const bool gameOver = scenario && (scenario->Won() || scenario->Lost());
    ShowObjective(CurrentObjective(*frame, gameOver));
}

void TutorialObjectiveText::ShowObjective(std::int32_t index) {
    const auto count = static_cast<std::int32_t>(objectives.size());
    index = std::clamp(index, 0, count);
    if (lastObjectiveIdx == index) {
        // A frame without a match emptied the text; the objective itself has not changed.
        if (engine::Text* shown = text.Get(); shown && shown->text.empty()) SetText(ObjectiveText(index));
        return;
    }
    if (lastObjectiveIdx) {
        const std::int32_t from = std::clamp(*lastObjectiveIdx, 0, count);
        // A jump from 0 to 2 reports objectives 0 and 1, but hides just the objects of 0, as those
        // of 1 were not shown. A step back reports nothing, since the loop is then empty.
        if (PlayerEvents::Initialized())
            for (std::int32_t i = from; i < index; ++i)
                if (const std::string& name = objectives[static_cast<std::size_t>(i)].analyticsSubstageName;
                    !name.empty())
                    PlayerEvents::Instance()->tutorialSession.CompletedSubStage(name);
        if (from < count) SetAllActive(objectives[static_cast<std::size_t>(from)].enableObjects, false);
    }
    if (index >= count) {
        SetText(finalText);
        if (engine::Object* marker = objectiveHighlightObject.Get()) marker->SetActive(false);
    } else {
        const Entry& entry = objectives[static_cast<std::size_t>(index)];
        // Comes after the old objective's objects are hidden, so that an object listed by both
        // ends up visible.
        SetAllActive(entry.enableObjects, true);
        SetText(ObjectiveText(index));
        engine::Object* marker = objectiveHighlightObject.Get();
        if (engine::Object* target = entry.highlightTarget.Get(); marker && target) {
            marker->SetPosition(target->Position());
            marker->SetActive(true);
        } else if (marker) {
            marker->SetActive(false);
        }
        ShowButtons(entry);
    }
    lastObjectiveIdx = index;
    engine::Logger::Info("Tutorial objective " + std::to_string(index) + " of " + std::to_string(count));
}

void TutorialObjectiveText::ShowButtons(const Entry& entry) {
    TouchInput* buttons = skillButtons ? TouchInput::Instance() : nullptr;
    engine::Object* marker = abilityHighlightObject.Get();
    const std::size_t count = buttons ? buttons->Buttons().size() : 0;
    // An index that is negative or beyond the built buttons counts as no mark, which also guards
    // the lookup of the button's centre below.
    const bool marked = entry.highlightButton && *entry.highlightButton >= 0 &&
                        static_cast<std::size_t>(*entry.highlightButton) < count;
    if (marker) marker->SetActive(marked);
    if (!buttons) return;
    // An empty enableAbilities list blocks all the buttons.
    for (std::size_t k = 0; k < count; ++k)
        buttons->SetButtonInteractable(k, std::ranges::find(entry.enableAbilities, static_cast<std::int32_t>(k)) !=
                                              entry.enableAbilities.end());
    auto* place = marker ? marker->GetComponent<engine::RectTransform>() : nullptr;
    const auto* canvas = marker ? marker->GetComponentInParent<engine::UiCanvas>() : nullptr;
    if (!marked || !place || !canvas) return;
    // Buttons sit in pixels from the bottom left; the canvas lays out in reference units from the top left.
    const glm::vec2 screen = GetWorld().ScreenSize();
    const float scale = canvas->ScaleFor(screen);
    if (scale <= 0) return;
    const glm::vec2 centre =
        buttons->Buttons()[static_cast<std::size_t>(*entry.highlightButton)].rectTransform.Centre();
    place->anchorMin = place->anchorMax = glm::vec2(0.0f);
    place->pivot = glm::vec2(0.5f);
    // On a screen 1080 high with a scale of 1.5, a centre at (1500, 180) becomes (1500, 900)
    // measured from the top, and then an offset of (1000, 600).
    place->offset = glm::vec2(centre.x, screen.y - centre.y) / scale;
}

const std::string& TutorialObjectiveText::ObjectiveText(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= objectives.size()) return finalText;
    return objectives[static_cast<std::size_t>(index)].TextFor(TouchInput::Instance() != nullptr);
}

void TutorialObjectiveText::SetText(const std::string& value) {
    if (engine::Text* shown = text.Get()) shown->text = value;
}

} // namespace client
