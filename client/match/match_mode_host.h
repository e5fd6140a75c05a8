/*
 * Ties the mode code to the running match in both directions. Modes call out through the
 * `ModeHost` overrides, and the match calls in through a `Presentation` wrapped around each mode's
 * container. The host owns containers and presentations alike, keyed by the rules asset they
 * belong to. It registers itself on construction and withdraws on destruction, so its lifetime
 * bounds every pointer it hands out to them.
 */
#pragma once

#include "client/match/mode_presentation.h"
#include "client/modes/rules/mode_host.h"

#include <cstdint>
#include <map>
#include <memory>

namespace engine {
class World;
}

namespace client {

/// The running match as the mode presentation sees it: local player, views, cameras, teardown and the
/// client containers of the modes. The match scene registers one; the asset database hands it the containers.
class MatchModeHost final : public ModeHost {
public:
    // Keeps a reference to `world`, which must outlive the host, and becomes the registered host
    // at once.
    explicit MatchModeHost(engine::World& world);
    ~MatchModeHost() override;
    // Not copyable: the registration holds this object's address, and the containers have a single
    // owner.
    MatchModeHost(const MatchModeHost&) = delete;
    MatchModeHost& operator=(const MatchModeHost&) = delete;

    /// Gives the container of a mode asset (the host keeps it; null removes it) and makes it the mode's
    /// presentation.
    void SetRulesAsset(const sim::GameRulesData* rules, std::unique_ptr<GameRulesDataAsset> asset);
    /// A new match began: `MatchId` changes.
    void MatchStarted() { ++match_; }

    bool HasLocalPlayer() const override;
    sim::Mind* LocalMind() const override;
    sim::Mind* FocusedMind() const override;
    bool GameStarted() const override;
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
    // The position as fractions of the screen, and whether the point could be projected; none
    // without a main camera.
    std::optional<std::pair<glm::vec2, bool>> ViewportPoint(glm::vec3 worldPosition) const override;
    void SpawnFireworks(glm::vec3 worldPosition, const FireworkSpawnerConfig& settings) override;
    std::uint64_t MatchId() const override;
    bool GameManagerExists() const override;
    void TeardownGame(bool gameCompleted, bool winner) override;
    bool OnlineGame() const override;
    // The container stays owned by the host; the pointer is good until `SetRulesAsset` is called
    // again for the same rules or the host is destroyed.
    GameRulesDataAsset* RulesAsset(const sim::GameRulesData* rules) const override;
    std::string MindName(const sim::Mind& mind) const override;
    std::optional<TeamLook> Team(const sim::TeamData* team) const override;
    std::string AbilityIcon(const sim::AbilityData* ability) const override;
    std::optional<HeroLook> Hero(const sim::CharacterData* hero) const override;

    /// A mode container as the match drives it.
    class Presentation final : public ModePresentation {
    public:
        // Borrows the container, which must outlive the presentation.
        explicit Presentation(GameRulesDataAsset& asset) : asset_(asset) {}
        void Init() override;
        void OnDestroy() override;
        void LeaveGameEarly() override;
        std::string FriendlyName() const override;
        std::string MenuDescription() const override;
        sim::EntityRefMind PickFocus() const override;
        glm::vec4 PlayerColor(sim::EntityRefMind mind) const override;
        glm::vec3 CalculatePanStart() const override;
        glm::vec3 GetSpawnPosition() const override;
        void SpawnObjects() override;

    private:
        GameRulesDataAsset& asset_;
    };

private:
    engine::World& world_;
    // Starts at 1, leaving 0 free to mean that no game is started; the first `MatchStarted` makes
    // it 2.
    std::uint64_t match_ = 1;
    std::map<const sim::GameRulesData*, std::unique_ptr<GameRulesDataAsset>> assets_;
    // Declared after `assets_` on purpose to keep: members are destroyed in reverse order, so the
    // presentations go before the containers they refer to.
    std::map<const sim::GameRulesData*, std::unique_ptr<Presentation>> presentations_;
};

} // namespace client
