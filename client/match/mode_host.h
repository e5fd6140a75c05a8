#pragma once

#include "client/foundation/seam_slot.h"
#include "sim/state/entities.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
class World;
} // namespace engine
namespace sim {
class AbilityData;
class CharacterData;
class GameRulesData;
class MindData;
class TeamData;
} // namespace sim

/// What the mode presentation needs of the running match and of the client's asset data, behind one narrow
/// interface that the match declares and the modes above it implement: the mode HUD registers the host of the
/// running match, tests register their own. Without a host the mode code runs as if no match were on screen (no
/// local mind, no views, no teardown).
namespace client {

class GameRulesDataAsset; // The modes' container of a mode asset, defined above the match.
class ModePresentation;

/// The settings of the fireworks spawned at the end of a match.
struct FireworkSpawnerConfig {
    /// Makes one firework; none gives a burst of sparks in one of `colors`.
    std::function<engine::Object&(engine::World&)> view;
    std::vector<glm::vec4> colors;            ///< The sparks' colours, taken in turn.
    glm::vec2 fireworkDelayRange{0.2f, 1.2f}; ///< Seconds between two fireworks.
    glm::vec3 spawnAreaSize{20, 8, 10};       ///< Metres across the screen, up it and in depth, around the spawner.
    glm::vec2 fireworkScaleRange{1, 2.5f};    ///< Uniform scale of a firework.
    glm::vec2 fireworkSpeedRange{0.3f, 2.0f}; ///< How fast a firework's particles play.
};

/// A team's display data.
struct TeamLook {
    std::string teamName;
    glm::vec4 color{1, 1, 1, 1};
};

/// A hero's display data.
struct HeroLook {
    std::string displayName;
    std::string icon; ///< The icon's resource name; empty for none.
};

/// The three animator bools of a hero's view that the end sequences drive.
enum class HeroPose { Jumping, IdleBob, Lost };

class ModeHost : public SeamSlot<ModeHost> {
public:
    virtual ~ModeHost() = default;

    /// A local player slot is known for the running match.
    virtual bool HasLocalPlayer() const = 0;
    /// The local player's mind in the current frame, or null.
    virtual sim::Mind* LocalMind() const = 0;
    /// The mind the follow camera looks at, or null.
    virtual sim::Mind* FocusedMind() const = 0;
    /// The simulation runner reports the game as started.
    virtual bool GameStarted() const = 0;
    /// A pregame introduction is playing in the match scene; it spawns the mode's HUD when it ends.
    virtual bool IntroPlaying() const { return false; }

    /// A new unparented instance of a view template, at the template's own position; null for an unknown name.
    virtual engine::Object* Instantiate(const std::string& templateName, engine::Object* parent = nullptr) = 0;
    /// The view object of an entity, or null.
    virtual engine::Object* ViewObject(sim::EntityRef entity) const = 0;
    /// The entity that an object of a view (or one of its parents) shows; none outside every view.
    virtual sim::EntityRef EntityOfView(const engine::Object& object) const = 0;
    /// Sets one of the end-of-match bools on a hero view.
    virtual void SetHeroPose(engine::Object& view, HeroPose pose, bool on) = 0;
    virtual void SweepToLookAtLivingPlayers(float minimumDistanceFromPlayer, float heightIncreaseOverDistance,
                                            float heightOffset, float zoomTimeInSeconds, float finalFovInDegrees) = 0;
    /// Sweeps onto one view, the camera placed at the nearest of the offsets from the framed point.
    virtual void SweepToLookAt(engine::Object& target, const std::vector<glm::vec3>& offsetsFromCentered,
                               float zoomTimeInSeconds, float finalFovInDegrees) = 0;
    virtual void SweepToLookAt(engine::Object& target, float distance, float zoomTimeInSeconds, float finalFovInDegrees,
                               float heightIncreaseOverDistance, float heightOffset) = 0;
    virtual void ResetCamera() = 0;
    /// The main camera's world position and forward direction, when there is a camera.
    virtual std::optional<std::pair<glm::vec3, glm::vec3>> MainCamera() const = 0;
    /// Where a world position falls on the main camera's viewport, (0, 0) top left to (1, 1) bottom right, and
    /// whether it lies in front of the camera; none without a camera.
    virtual std::optional<std::pair<glm::vec2, bool>> ViewportPoint(glm::vec3 worldPosition) const = 0;
    virtual void SpawnFireworks(glm::vec3 worldPosition, const FireworkSpawnerConfig& settings) = 0;

    /// A number that names the running match, different for every match of the run; 0 when none runs.
    virtual std::uint64_t MatchId() const = 0;
    /// The running match's game manager exists.
    virtual bool GameManagerExists() const = 0;
    virtual void TeardownGame(bool gameCompleted, bool winner) = 0;
    /// The current or last started match is online.
    virtual bool OnlineGame() const = 0;

    /// The client container of a mode asset, or null.
    virtual GameRulesDataAsset* RulesAsset(const sim::GameRulesData* rules) const = 0;
    /// The same container seen as the mode's presentation, for the match; null without one.
    virtual ModePresentation* Presentation(const sim::GameRulesData* /*rules*/) const { return nullptr; }
    /// The display name of a mind (a bot's generated name, a player's name).
    virtual std::string MindName(const sim::Mind& mind) const = 0;
    /// A team's display data; none for an unknown team.
    virtual std::optional<TeamLook> Team(const sim::TeamData* team) const = 0;
    /// An ability's icon resource name; empty for an unknown ability.
    virtual std::string AbilityIcon(const sim::AbilityData* ability) const = 0;
    /// A hero's display data; none for an unknown hero.
    virtual std::optional<HeroLook> Hero(const sim::CharacterData* hero) const = 0;
};

} // namespace client
