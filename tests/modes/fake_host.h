/*
 * Lets mode and HUD code run in a test without a match behind it. A host enters itself with Set
 * while it is constructed and leaves with Remove when it is destroyed, so it must outlive whatever
 * calls it. Answers come from the public fields, which a test writes directly, or are fixed empty
 * values; teardown and instantiation requests are kept in lists for the test to read back.
 */
#pragma once

#include "client/match/mode_host.h"

#include <vector>

namespace modestest {

/// A host without a match: it records teardowns and answers the rest with nothing.
struct FakeHost : client::ModeHost {
    struct Teardown {
        bool gameCompleted;
        bool winner;
    };
    std::vector<Teardown> teardowns;
    // Not owned. HasLocalPlayer is derived from this pointer, so setting it changes both answers
    // together.
    sim::Mind* localMind = nullptr;
    std::uint64_t match = 1;
    // While this is false MatchId answers 0, whatever `match` holds.
    bool gameManager = true;
    bool introPlaying = false;
    std::vector<std::string> instantiated;
    /// The entity every view object shows.
    sim::EntityRef viewEntity;

    // A derived host is entered here before its own members are built, so they must not be needed
    // until its constructor ends.
    FakeHost() { Set(this); }
    ~FakeHost() override { Remove(this); }

    bool HasLocalPlayer() const override { return localMind != nullptr; }
    sim::Mind* LocalMind() const override { return localMind; }
    sim::Mind* FocusedMind() const override { return nullptr; }
    bool GameStarted() const override { return true; }
    bool IntroPlaying() const override { return introPlaying; }
    engine::Object* Instantiate(const std::string& name, engine::Object*) override {
        // The name is kept although nothing is made. Callers get null here, so a case that needs
        // real objects overrides this method.
        instantiated.push_back(name);
        return nullptr;
    }
    engine::Object* ViewObject(sim::EntityRef) const override { return nullptr; }
    sim::EntityRef EntityOfView(const engine::Object&) const override { return viewEntity; }
    void SetHeroPose(engine::Object&, client::HeroPose, bool) override {}
    void SweepToLookAtLivingPlayers(float, float, float, float, float) override {}
    void SweepToLookAt(engine::Object&, const std::vector<glm::vec3>&, float, float) override {}
    void SweepToLookAt(engine::Object&, float, float, float, float, float) override {}
    void ResetCamera() override {}
    std::optional<std::pair<glm::vec3, glm::vec3>> MainCamera() const override { return std::nullopt; }
    std::optional<std::pair<glm::vec2, bool>> ViewportPoint(glm::vec3) const override { return std::nullopt; }
    void SpawnFireworks(glm::vec3, const client::FireworkSpawnerConfig&) override {}
    std::uint64_t MatchId() const override { return gameManager ? match : 0; }
    bool GameManagerExists() const override { return gameManager; }
    void TeardownGame(bool gameCompleted, bool winner) override { teardowns.push_back({gameCompleted, winner}); }
    bool OnlineGame() const override { return false; }
    client::GameRulesDataAsset* RulesAsset(const sim::GameRulesData*) const override { return nullptr; }
    std::string MindName(const sim::Mind&) const override { return "Mind"; }
    std::optional<client::TeamLook> Team(const sim::TeamData*) const override { return std::nullopt; }
    std::optional<client::HeroLook> Hero(const sim::CharacterData*) const override { return std::nullopt; }
    std::string AbilityIcon(const sim::AbilityData*) const override { return {}; }
};

} // namespace modestest
