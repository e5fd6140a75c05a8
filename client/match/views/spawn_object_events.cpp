/*
 * Turns two simulation events into short-lived cosmetic views. A state-entered event leads to cast
 * views, to the ability's own view or to its impact view, depending on the kind of state; a
 * destroyed-object event leads to an impact view. Both handlers work out a file name and a ground
 * pose and end in `Make`, which calls the replaceable `makeView` and fits the result with an
 * `Effect`. File names come from client asset data, and an empty name means that nothing is shown.
 * Hero positions are read with `sim::Frame::Current` switched to the verified frame for the length
 * of a scope.
 */
#include "client/match/views/spawn_object_events.h"

#include "client/assets/asset_db.h"
#include "client/assets/hero_client_data.h"
#include "client/match/aim/local_ability_indicator.h"
#include "client/match/sim_runner.h"
#include "client/match/views/effect.h"
#include "client/match/views/entity_view_updater.h"
#include "client/match/views/quiet_asset_lookup.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/particle_emitter.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/asset_registry.h"
#include "platform/kit/fp_math.h"
#include "platform/kit/log.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/minds/mind_data.h"
#include "sim/state/frame.h"

#include <memory>

namespace client {
namespace {

// Follows a data link by its guid. A link without a guid, no active registry and an asset of
// another type all come out as null, so callers need only one test, and asking for a type doubles
// as a check of what the link points to.
template <class T, class L>
const T* Resolve(const L& link) {
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    return registry != nullptr && link.Guid ? dynamic_cast<const T*>(registry->ByGuid(*link.Guid)) : nullptr;
}

// The same lookup by numeric id, which is what the events carry. `OnAbilityEnteredState` uses the
// null for a wrong type to tell active states from graph states.
template <class T>
const T* ById(std::int32_t id) {
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    return registry != nullptr ? dynamic_cast<const T*>(registry->ById(id)) : nullptr;
}

/// The current frame made the verified one until the scope ends.
class VerifiedFrameScope {
public:
    // Without a runner or a verified frame, `Current` is left as it was, so it can still be null
    // inside the scope.
    VerifiedFrameScope() : previous_(sim::Frame::Current) {
        if (SimRunner* runner = SimRunner::Default(); runner != nullptr && runner->Verified() != nullptr)
            sim::Frame::Current = runner->Verified();
    }
    // Puts the old frame back on every way out of the scope, including the early return in
    // `SpawnSyncedViews`.
    ~VerifiedFrameScope() { sim::Frame::Current = previous_; }
    // A copy would restore the frame a second time, at the end of its own life.
    VerifiedFrameScope(const VerifiedFrameScope&) = delete;
    VerifiedFrameScope& operator=(const VerifiedFrameScope&) = delete;

private:
    sim::Frame* previous_;
};

// Reads a string from the client-side JSON of an asset. No loaded database, no such asset, a
// missing key and a value that is not a string all give an empty string, which callers read as "no
// view".
std::string ClientString(const kit::Asset& asset, std::string_view key) {
    const AssetBase* container = AssetDB::Loaded() ? AssetDB::FindAsset(asset.Id()) : nullptr;
    const auto* value = container != nullptr ? container->ClientJson().if_contains(key) : nullptr;
    return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
}

// An empty name stays empty instead of becoming ".json", because `Make` takes an empty file as
// nothing to do.
std::string FileOf(const std::string& view) {
    return view.empty() ? std::string() : view + ".json";
}

// Looks at the enter effects of the ability's first state and at the cast effects on the
// transitions leading out of it; states further along are not followed. A behaviour that is not an
// active state counts as spawning nothing.
bool SpawnsObjects(const sim::AbilityData& ability) {
    const auto* state = Resolve<sim::AbilityActiveState>(ability.behavior);
    if (state == nullptr) return false;
    for (const auto& effect : state->onEnter)
        if (Resolve<sim::SpawnObject>(effect) != nullptr) return true;
    for (const auto& transition : state->next)
        for (const auto& effect : transition.cast)
            if (Resolve<sim::SpawnObject>(effect) != nullptr) return true;
    return false;
}

} // namespace

// The returned maker shares ownership of the library, so the library lives as long as any copy of
// the maker does.
SpawnObjectEvents::ViewMaker SpawnObjectEvents::ContentViews(const std::filesystem::path& folder) {
    auto library = std::make_shared<engine::TemplateLibrary>(folder);
    return [library, folder](const std::string& file, glm::vec3 position, glm::quat rotation) -> engine::Object* {
        // An absent file is an ordinary case, since names such as "x_impact.json" are built
        // without knowing whether the content has them. It ends here as null, and `Make` logs no
        // warning for it.
        if (file.empty() || !std::filesystem::exists(folder / file)) return nullptr;
        engine::World* world = engine::World::Current();
        if (world == nullptr) return nullptr;
        engine::Object& view = library->Instantiate(*world, file);
        view.SetPosition(position);
        view.SetRotation(rotation);
        return &view;
    };
}

// The container's own destroy view wins and is used under its plain name. Otherwise the name is
// derived: a view "bomb" gives "bomb_impact.json". With neither the result is empty.
std::string SpawnObjectEvents::ImpactViewOf(const sim::SpawnObject& spawn) {
    if (const auto* container = AssetDB::Loaded() ? AssetDB::FindAsset<SpawnObjectAsset>(spawn.Id()) : nullptr;
        container != nullptr && !container->syncedDestroyView.empty())
        return FileOf(container->syncedDestroyView);
    const auto& view = spawn.autoPopulatedByClient.viewName;
    return view && !view->empty() ? FileOf(*view + "_impact") : std::string();
}

// The handlers capture `this`, so their subscriptions are kept in `events_` and dropped in
// `OnDisable`.
void SpawnObjectEvents::OnEnable() {
    events_.push_back(sim::EventAbilityEnteredState::OnRaised.Subscribe(
        [this](const sim::EventAbilityEnteredState& event) { OnAbilityEnteredState(event); }));
    events_.push_back(sim::EventActiveObjectDestroyed::OnRaised.Subscribe(
        [this](const sim::EventActiveObjectDestroyed& event) { OnActiveObjectDestroyed(event); }));
}

void SpawnObjectEvents::OnDisable() {
    events_.clear();
}

engine::Object* SpawnObjectEvents::Make(const std::string& file, glm::vec3 position, glm::quat rotation) {
    if (!makeView || file.empty()) return nullptr;
    engine::Object* view = nullptr;
    try {
        view = makeView(file, position, rotation);
    } catch (const std::exception& error) {
        // A template that fails to load costs only this one view: the error is logged and the
        // event handler carries on.
        engine::Logger::Warn("The view " + file + " could not be made: " + error.what());
        return nullptr;
    }
    if (view == nullptr) return nullptr;
    // A template that brings its own `Effect` keeps it; only the others get a default one.
    if (view->GetComponent<Effect>() == nullptr) view->AddComponent<Effect>();
    // The file name alone decides who gets a light, so a destroy view not named "_impact" has
    // none. The light takes the start colour of the first emitter found, or a warm white when
    // there is no emitter.
    if (file.ends_with("_impact.json")) {
        const auto* burst = view->GetComponentInChildren<engine::ParticleEmitter>();
        AddImpactLight(*view, 1.2f, burst != nullptr ? burst->settings.colourStart : glm::vec4(1.0f, 0.9f, 0.6f, 1));
    }
    ++spawned_;
    return view;
}

void SpawnObjectEvents::OnAbilityEnteredState(const sim::EventAbilityEnteredState& event) {
    // Unverified raises are ignored, which matches the verified frame that the views below are
    // placed from.
    if (!event.Verified()) return;
    const auto* ability = ById<sim::AbilityData>(event.Ability()._id);
    if (const auto* active = ById<sim::AbilityActiveState>(event.state()._id)) {
        SpawnSyncedViews(event.Character(), active->onEnter);
        // An ability that shows no entity of its own (a hiding coat) plays its view on the hero as it starts.
        const std::string view = ability != nullptr ? ClientString(*ability, "view") : std::string();
        // The view plays only on entering the state the ability begins with, not a later active
        // state. It is also held back when its name resolves to a registry asset or the ability
        // spawns objects, as something else then shows it. The registry is tested before it is
        // dereferenced.
        if (ability != nullptr && ability->behavior.Guid && *ability->behavior.Guid == active->Guid() &&
            !view.empty() && kit::AssetRegistry::Active() != nullptr &&
            FindAssetQuietly(*kit::AssetRegistry::Active(), view) == nullptr && !SpawnsObjects(*ability)) {
            VerifiedFrameScope verified;
            if (const sim::Character* hero = sim::Frame::Current->GetCharacter(event.Character()))
                Make(FileOf(view), GroundPoint(hero->Transform2D.Position), glm::quat(1, 0, 0, 0));
        }
        // An active state ends here, so it can't also set off the impact view below.
        return;
    }
    // An ability that spawns nothing shows its impact on the hero when it is done.
    if (ability == nullptr || SpawnsObjects(*ability) || ById<sim::AbilityGraphState>(event.state()._id) == nullptr)
        return;
    const std::string view = ClientString(*ability, "view");
    if (view.empty()) return;
    // Unlike the start view, which keeps the identity rotation, the impact is turned to the hero's
    // facing.
    VerifiedFrameScope verified;
    if (const sim::Character* hero = sim::Frame::Current->GetCharacter(event.Character()))
        Make(FileOf(view + "_impact"), GroundPoint(hero->Transform2D.Position),
             LocalAbilityIndicator::PlaneRotation(hero->Transform2D.Rotation));
}

// Rebuilds the pose of each spawned object from the caster's position and input, since no entity
// exists to read it from. Effects that spawn nothing or have no cast view are passed over.
void SpawnObjectEvents::SpawnSyncedViews(sim::EntityRefCharacter caster,
                                         const std::vector<sim::AbilityEffectDataLink>& effects) {
    for (const auto& link : effects) {
        const auto* spawn = Resolve<sim::SpawnObject>(link);
        const auto* container =
            spawn != nullptr && AssetDB::Loaded() ? AssetDB::FindAsset<SpawnObjectAsset>(spawn->Id()) : nullptr;
        if (container == nullptr || container->syncedCastView.empty()) continue;
        VerifiedFrameScope verified;
        sim::Frame* frame = sim::Frame::Current;
        const sim::Character* hero = frame != nullptr ? frame->GetCharacter(caster) : nullptr;
        if (hero == nullptr) {
            kit::Log::Warn("Could not find the caster for this ability");
            // The caster is the same for every effect in the list, so the rest are given up too.
            return;
        }
        const sim::Mind* mind = frame->GetMind(hero->Fields.Mind);
        const sim::InputStruct input = mind != nullptr ? sim::MindOps::GetInput(mind) : sim::InputStruct{};
        kit::FPVector2 aim = input.UnnormalizedCastDirection_WorldCoordinates;
        // A zero vector has no direction to measure. Taking up instead gives an angle of 0.
        if (aim.X == kit::FP::Zero && aim.Y == kit::FP::Zero) aim = kit::FPVector2::Up;
        // Only the direction of the aim counts here; the distance goes in separately as
        // `castMagnitude`, next to the effect's maximum drag distance.
        const kit::FP angle = kit::FPMath::SignedAngle(kit::FPVector2::Up, aim);
        const kit::FPVector2 at = spawn->spawnTransform.Position(angle, hero->Transform2D.Position, input.castMagnitude,
                                                                 spawn->maxDragDistanceUnits);
        Make(FileOf(container->syncedCastView), GroundPoint(at), LocalAbilityIndicator::PlaneRotation(angle));
    }
}

// The pose comes from the event itself, so the destroyed object need not be found in a frame.
void SpawnObjectEvents::OnActiveObjectDestroyed(const sim::EventActiveObjectDestroyed& event) {
    const auto* spawn = ById<sim::SpawnObject>(event.data()._id);
    if (spawn == nullptr) return;
    Make(ImpactViewOf(*spawn), GroundPoint(event.position()), LocalAbilityIndicator::PlaneRotation(event.rotation()));
}

} // namespace client
