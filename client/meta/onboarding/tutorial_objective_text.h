#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {
class Frame;
}

namespace client {

/// The current objective of a tutorial match, drawn over the match. Objectives are done in order: one with a
/// collider is done once the map's static collider that the collider asset names carries an active behaviour
/// (an unknown asset never counts as done); the last one,
/// when it has none, stays current until the scenario is won or lost. Leaving an objective reports its
/// sub-stage to the tutorial session and hides the objects it showed. Nothing shows before the match runs
/// and has a local player. Played by touch, each objective also allows only the ability buttons it teaches
/// and marks the one it points at, and says what touch play offers where that differs from keys and mouse.
class TutorialObjectiveText : public engine::Component {
public:
    struct Entry {
        std::string analyticsSubstageName; ///< Empty: not reported.
        /// The map collider that marks it, by the GUID of the collider's baked data (its container
        /// `StaticColliderBakedDataAsset`), which the map bake keeps at the collider's index.
        std::optional<std::string> collider;
        engine::Handle<engine::Object> highlightTarget;
        std::optional<std::int32_t> highlightButton; ///< The ability button marked, in the order the buttons show.
        std::vector<std::int32_t> enableAbilities;   ///< The ability buttons usable during this objective.
        std::vector<engine::Handle<engine::Object>> enableObjects; ///< Shown while the objective is current.
        std::string text;
        /// Shown instead of `text` when the match is steered by touch (it names the pad and the buttons, which
        /// only touch play draws); empty: `text` in both.
        std::string touchText;
        /// What this objective says to a player who steers by touch, or by keys and mouse.
        [[nodiscard]] const std::string& TextFor(bool touch) const {
            return touch && !touchText.empty() ? touchText : text;
        }
    };

    std::vector<Entry> objectives;
    engine::Handle<engine::Text> text;
    std::string finalText;
    engine::Handle<engine::Object> objectiveHighlightObject;
    engine::Handle<engine::Object> abilityHighlightObject; ///< Placed over the marked ability button.
    bool skillButtons = true; ///< The match's touch ability buttons follow the objectives, when it has them.
    std::optional<std::int32_t> lastObjectiveIdx;
    BOOST_DESCRIBE_CLASS(TutorialObjectiveText, (),
                         (objectives, text, finalText, objectiveHighlightObject, abilityHighlightObject, skillButtons),
                         (), ())

    /// The index of the first objective not yet done in `frame`; the number of objectives when all are.
    /// `gameOver` says whether the scenario has been won or lost.
    [[nodiscard]] std::int32_t CurrentObjective(const sim::Frame& frame, bool gameOver) const;
    /// Moves the display to objective `index` (the number of objectives: all done).
    void ShowObjective(std::int32_t index);

protected:
    void Start() override { Update(); }
    void Update() override;

private:
    void SetText(const std::string& value);
    /// The text of objective `index`, or `finalText` past the last, as this match is steered.
    [[nodiscard]] const std::string& ObjectiveText(std::int32_t index) const;
    void ShowButtons(const Entry& entry);
};

BOOST_DESCRIBE_STRUCT(TutorialObjectiveText::Entry, (),
                      (analyticsSubstageName, collider, highlightTarget, highlightButton, enableAbilities,
                       enableObjects, text, touchText))

} // namespace client
