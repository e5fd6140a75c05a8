#pragma once

#include "sim/state/entity_ref.h"

#include <glm/glm.hpp>

#include <string>

namespace sim {
class GameRulesData;
}

namespace client {

/// The client side of a game mode as the match drives it: set-up once the rules are live, the mind the camera
/// follows, player colours and the intro's texts and pan. The modes install one per simulation mode class with
/// `ModePresentations`; a mode without one gets `DefaultModePresentation`.
class ModePresentation {
public:
    virtual ~ModePresentation() = default;
    /// Once per match, in the first frame with live rules.
    virtual void Init() {}
    /// When the match's `GameManager` goes.
    virtual void OnDestroy() {}
    /// The player leaves before the end.
    virtual void LeaveGameEarly();
    [[nodiscard]] virtual std::string FriendlyName() const { return {}; }
    [[nodiscard]] virtual std::string MenuDescription() const { return {}; }
    /// The mind the game camera follows, or none.
    [[nodiscard]] virtual sim::EntityRefMind PickFocus() const;
    /// The colour of a mind; unknown minds and teams are white.
    [[nodiscard]] virtual glm::vec4 PlayerColor(sim::EntityRefMind mind) const;
    [[nodiscard]] virtual glm::vec3 CalculatePanStart() const { return glm::vec3(0.0f); }
    [[nodiscard]] virtual glm::vec3 GetSpawnPosition() const { return glm::vec3(0.0f); }
    virtual void SpawnObjects() {}
};

/// The presentation used when a mode has none: the base focus rule and a palette by team (or by mind in
/// free-for-all), wrapping around when it runs out.
class DefaultModePresentation : public ModePresentation {
public:
    [[nodiscard]] std::string FriendlyName() const override;
    [[nodiscard]] glm::vec4 PlayerColor(sim::EntityRefMind mind) const override;
};

/// The rules of the frame being simulated, or none outside a match.
sim::GameRulesData* RunningRules();

/// Entry `index` of a palette, wrapping around; white for a negative index or an empty palette.
glm::vec4 PaletteColour(int index);

/// The presentation of each mode asset, by the simulation asset's GUID: the scenarios share one class, and each
/// has its own name and texts.
class ModePresentations {
public:
    /// Installs (or with null removes) the presentation of a mode asset; the caller keeps it alive.
    static void Set(const std::string& guid, ModePresentation* presentation);
    /// The presentation of the mode asset, the default one when none is installed; never null.
    static ModePresentation& For(const sim::GameRulesData* rules);
    /// That of the running match's rules in the current frame.
    static ModePresentation& Running();
};

} // namespace client
