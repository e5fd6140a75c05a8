#pragma once

#include "client/match/mode_host.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/scene/component.h"

#include <filesystem>
#include <memory>

namespace engine {
class World;
}

/// The mode presentation's place in a match scene: it installs the mode containers of the match's assets,
/// registers itself as their host while it lives, and builds the HUD templates from the content folder.
namespace client {

/// Registers the components that the HUD templates name.
void RegisterModeComponents();

class ModeHud final : public engine::Component, public ModeHost {
public:
    /// The content folder holding "hud/" and "ui/".
    std::filesystem::path content;
    /// Built over every hero's view: its floating numbers, lives and power-ups. The canvas with its name and
    /// health is the hero view's own world UI.
    std::string heroOverlay = "hud/hero_overlay.json";

    /// The content folder next to the program: its folder's parent, then "content".
    static std::filesystem::path DefaultContent();
    /// Adds the mode presentation to a match scene; `content` holds the HUD templates and their settings.
    static ModeHud& AddTo(engine::World& world, std::filesystem::path content);

    bool HasLocalPlayer() const override;
    sim::Mind* LocalMind() const override;
    sim::Mind* FocusedMind() const override;
    bool GameStarted() const override;
    bool IntroPlaying() const override;
    engine::Object* Instantiate(const std::string& templateName, engine::Object* parent) override;
    engine::Object* ViewObject(sim::EntityRef entity) const override;
    sim::EntityRef EntityOfView(const engine::Object& object) const override;
    void SetHeroPose(engine::Object& view, HeroPose pose, bool on) override;
    void SweepToLookAtLivingPlayers(float minimumDistanceFromPlayer, float heightIncreaseOverDistance,
                                    float heightOffset, float zoomTimeInSeconds, float finalFovInDegrees) override;
    void SweepToLookAt(engine::Object& target, const std::vector<glm::vec3>& offsetsFromCentered,
                       float zoomTimeInSeconds, float finalFovInDegrees) override;
    void SweepToLookAt(engine::Object& target, float distance, float zoomTimeInSeconds, float finalFovInDegrees,
                       float heightIncreaseOverDistance, float heightOffset) override;
    void ResetCamera() override;
    std::optional<std::pair<glm::vec3, glm::vec3>> MainCamera() const override;
    std::optional<std::pair<glm::vec2, bool>> ViewportPoint(glm::vec3 worldPosition) const override;
    void SpawnFireworks(glm::vec3 worldPosition, const FireworkSpawnerConfig& settings) override;
    std::uint64_t MatchId() const override;
    bool GameManagerExists() const override;
    void TeardownGame(bool gameCompleted, bool winner) override;
    bool OnlineGame() const override;
    GameRulesDataAsset* RulesAsset(const sim::GameRulesData* rules) const override;
    ModePresentation* Presentation(const sim::GameRulesData* rules) const override;
    std::string MindName(const sim::Mind& mind) const override;
    std::optional<TeamLook> Team(const sim::TeamData* team) const override;
    std::optional<HeroLook> Hero(const sim::CharacterData* hero) const override;
    std::string AbilityIcon(const sim::AbilityData* ability) const override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    std::unique_ptr<engine::TemplateLibrary> library_;
    std::uint64_t match_ = 0;
};

} // namespace client
