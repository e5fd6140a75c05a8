/*
 * Decides which presentation object speaks for a game mode, and supplies the shared defaults for
 * camera focus and player colours. Modes install themselves in a table keyed by asset GUID; a
 * lookup tries that table, then the mode host's container, then one built-in default. The running
 * mode is read from the current simulation frame and the active asset registry, so both must be
 * set for it to be found.
 */
#include "client/match/mode_presentation.h"

#include "client/match/game_manager.h"
#include "client/match/local_player_queries.h"
#include "client/match/mode_host.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/frame.h"
#include "sim/state/globals.h"

#include <array>
#include <map>

namespace client {
namespace {

// Being local to the function, the table is built on first use, whatever the order of static
// initialisation. It holds borrowed pointers, so an entry must be removed before its presentation
// is destroyed.
std::map<std::string, ModePresentation*>& Table() {
    static std::map<std::string, ModePresentation*> table;
    return table;
}

constexpr std::array<glm::vec4, 8> Palette{{{0.95f, 0.33f, 0.30f, 1},
                                            {0.25f, 0.55f, 0.98f, 1},
                                            {0.99f, 0.78f, 0.18f, 1},
                                            {0.35f, 0.82f, 0.42f, 1},
                                            {0.72f, 0.42f, 0.95f, 1},
                                            {0.99f, 0.56f, 0.20f, 1},
                                            {0.25f, 0.85f, 0.85f, 1},
                                            {0.95f, 0.45f, 0.75f, 1}}};

} // namespace

sim::GameRulesData* RunningRules() {
    sim::Frame* frame = sim::Frame::Current;
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    if (frame == nullptr || registry == nullptr) return nullptr;
    // The cast also gives null when the id belongs to an asset that isn't a rules asset, so
    // callers have to check the result.
    return dynamic_cast<sim::GameRulesData*>(registry->ById(frame->Global()->GameRules.Template._id));
}

glm::vec4 PaletteColour(int index) {
    // Tested before the cast to an unsigned type, where -1 would become a huge number and land on
    // a real colour. Index 9 wraps to entry 1.
    if (index < 0) return glm::vec4(1.0f);
    return Palette[static_cast<std::size_t>(index) % Palette.size()];
}

void ModePresentation::LeaveGameEarly() {
    if (GameManager* manager = GameManager::Instance()) manager->TeardownGame(false, false);
}

// Tries in turn the local hero if it has health, the local mind if its spawn is pending, and then
// a friendly hero with health. An empty reference means nobody to follow.
sim::EntityRefMind ModePresentation::PickFocus() const {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr) return {};
    if (sim::Character* hero = LocalPlayerQueries::LocalCharacter(); LocalPlayerQueries::HasHealth(hero))
        return hero->Fields.Mind;
    sim::Mind* local = LocalPlayerQueries::LocalMind();
    if (local == nullptr) return {};
    const auto localRef = local->GetRef();
    auto spawns = frame->GetAllImpendingSpawns();
    // Keeps the focus on the local player while a spawn is waiting, so the camera doesn't jump to
    // a teammate in between.
    while (spawns.Next())
        if (spawns.Current->Fields.WhoToSpawn == localRef) return localRef;
    sim::GameRulesData* rules = RunningRules();
    auto heroes = frame->GetAllCharacters();
    while (heroes.Next()) {
        sim::Mind* mind = frame->GetMind(heroes.Current->Fields.Mind);
        // Without rules nobody can be judged friendly, so every hero is passed over and the result
        // is empty.
        if (mind == nullptr || !LocalPlayerQueries::HasHealth(heroes.Current) || rules == nullptr) continue;
        // The first match in the frame's own order wins; distance plays no part.
        if (rules->IsFriendly(local, mind)) return mind->GetRef();
    }
    return {};
}

glm::vec4 ModePresentation::PlayerColor(sim::EntityRefMind) const {
    return glm::vec4(1.0f);
}

std::string DefaultModePresentation::FriendlyName() const {
    sim::GameRulesData* rules = RunningRules();
    return rules != nullptr ? rules->ClassName() : std::string();
}

glm::vec4 DefaultModePresentation::PlayerColor(sim::EntityRefMind mindRef) const {
    sim::Frame* frame = sim::Frame::Current;
    sim::Mind* mind = frame != nullptr ? frame->GetMind(mindRef) : nullptr;
    if (mind == nullptr || !mind->Fields.alignment.hasValue) return glm::vec4(1.0f);
    // Team 10 takes entry 2, since the palette has eight colours, and so shares it with team 2.
    return PaletteColour(mind->Fields.alignment.state.team.teamIdx);
}

void ModePresentations::Set(const std::string& guid, ModePresentation* presentation) {
    // Null is never stored, which lets `For` dereference what it finds without a check.
    if (presentation == nullptr)
        Table().erase(guid);
    else
        Table()[guid] = presentation;
}

ModePresentation& ModePresentations::For(const sim::GameRulesData* rules) {
    static DefaultModePresentation fallback;
    if (rules == nullptr) return fallback;
    const auto found = Table().find(rules->Guid());
    if (found != Table().end()) return *found->second;
    // A host made before the match's assets were in use installed nothing; its container of the mode serves.
    ModeHost* host = ModeHost::Get();
    // The container isn't entered in the table, so the host is asked again on each call until
    // something is installed.
    ModePresentation* container = host != nullptr ? host->Presentation(rules) : nullptr;
    return container != nullptr ? *container : static_cast<ModePresentation&>(fallback);
}

ModePresentation& ModePresentations::Running() {
    return For(RunningRules());
}

} // namespace client
