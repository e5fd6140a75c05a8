#include "client/match/aim/ability_indicator_factory.h"

#include "client/assets/asset_db.h"
#include "client/assets/hero_client_data.h"
#include "client/match/aim/aoe_ability_indicator.h"
#include "client/match/aim/grenade_ability_indicator.h"
#include "client/match/aim/hide_in_deadzone.h"
#include "client/match/aim/projectile_ability_indicator.h"
#include "client/match/aim/wall_ability_indicator.h"
#include "client/match/controls/ability_aim.h"
#include "client/match/controls/input_module.h"
#include "client/match/controls/touch_input.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/line_renderer.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/behaviours/casts.h"
#include "sim/behaviours/contact_filters.h"
#include "sim/behaviours/spawners.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/abilities/spawn_object.h"

#include <map>
#include <memory>
#include <set>

namespace client {
namespace {

struct Library {
    std::filesystem::path folder;
    std::unique_ptr<engine::TemplateLibrary> templates;
};

Library& Shared() {
    static Library library;
    return library;
}

engine::TemplateLibrary& Templates() {
    Library& library = Shared();
    if (library.folder.empty()) library.folder = AssetDB::ContentFolder();
    if (!library.templates) library.templates = std::make_unique<engine::TemplateLibrary>(library.folder);
    return *library.templates;
}

template <class T, class L>
const T* Resolve(const L& link) {
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    return registry != nullptr && link.Guid ? dynamic_cast<const T*>(registry->ByGuid(*link.Guid)) : nullptr;
}

/// The objects an ability spawns, cast list by cast list, walking its graph from the entry state.
std::vector<std::vector<const sim::SpawnObject*>> SpawnsOf(const sim::AbilityData& ability) {
    std::vector<std::vector<const sim::SpawnObject*>> casts;
    std::set<const sim::AbilityGraphState*> seen;
    std::vector<const sim::AbilityActiveState*> open;
    const auto visit = [&](const sim::AbilityGraphStateLink& link) {
        const auto* state = Resolve<sim::AbilityActiveState>(link);
        if (state != nullptr && seen.insert(state).second) open.push_back(state);
    };
    const auto collect = [&](const std::vector<sim::AbilityEffectDataLink>& effects) {
        std::vector<const sim::SpawnObject*> spawns;
        for (const auto& effect : effects)
            if (const auto* spawn = Resolve<sim::SpawnObject>(effect)) spawns.push_back(spawn);
        if (!spawns.empty()) casts.push_back(std::move(spawns));
    };
    visit(ability.behavior);
    while (!open.empty() && seen.size() < 16) {
        const sim::AbilityActiveState* state = open.back();
        open.pop_back();
        collect(state->onEnter);
        for (const auto& transition : state->next) {
            collect(transition.cast);
            visit(transition.state);
        }
    }
    return casts;
}

bool Moves(const sim::SpawnObject& spawn) {
    return spawn.speed > kit::FP::Zero || spawn.minSpeed > kit::FP::Zero;
}

float ColliderRadius(const sim::SpawnObject& spawn) {
    if (spawn.collider.Type == kit::ShapeType::Circle) return spawn.collider.Radius.AsFloat();
    if (spawn.collider.Type == kit::ShapeType::Box)
        return std::max(spawn.collider.Extents.X.AsFloat(), spawn.collider.Extents.Y.AsFloat());
    return 0;
}

std::string BaseOf(const boost::json::value& document) {
    const auto* object = document.if_object();
    const auto* base = object != nullptr ? object->if_contains("template") : nullptr;
    if (base == nullptr || !base->is_string()) return {};
    std::string name(base->as_string());
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

engine::Object* Child(engine::Object& root, std::string_view name) {
    for (engine::Object* child : root.Children())
        if (child->Name() == name) return child;
    return nullptr;
}

void ScaleFlat(engine::Object* object, float factor) {
    if (object == nullptr || !(factor > 0) || !std::isfinite(factor)) return;
    object->local.scale = glm::vec3(factor, 1, factor);
}

// The radii of the authored markers at scale 1: the ring of a line view is 0.8 m across, that of an arc 1.4 m.
constexpr float LineMarkerRadius = 0.4f;
constexpr float ArcMarkerRadius = 0.7f;

/// Widens a marker ring of `authored` radius to `radius`; a smaller area keeps the authored ring, which stays legible.
void WidenMarker(engine::Object* marker, float authored, float radius) {
    if (radius > authored) ScaleFlat(marker, radius / authored);
}

/// The radius of the area a thrown object bursts into: the widest still object that its behaviours cast (on a fuse,
/// on contact, at its end, once landed), or the object's own collider when it bursts into nothing.
float BurstRadius(const sim::SpawnObject& thrown) {
    float widest = 0;
    std::set<const sim::BehaviorTemplate*> seen;
    std::vector<const sim::BehaviorTemplate*> open;
    const auto visit = [&](const sim::BehaviorTemplateLink& link) {
        const sim::BehaviorTemplate* behaviour = link.Instance();
        if (behaviour != nullptr && seen.size() < 32 && seen.insert(behaviour).second) open.push_back(behaviour);
    };
    const auto burst = [&](const auto& entries) {
        for (const auto& entry : entries)
            if (const auto* spawn = Resolve<sim::SpawnObject>(entry.effect); spawn != nullptr && !Moves(*spawn))
                widest = std::max(widest, ColliderRadius(*spawn));
    };
    for (const auto& link : thrown.components) visit(link);
    while (!open.empty()) {
        const sim::BehaviorTemplate* behaviour = open.back();
        open.pop_back();
        if (const auto* mine = dynamic_cast<const sim::Mine*>(behaviour))
            for (const auto& link : mine->addOnLanding) visit(link);
        if (const auto* fuse = dynamic_cast<const sim::CastAfter*>(behaviour)) burst(fuse->cast);
        if (const auto* contact = dynamic_cast<const sim::CastOnCollision*>(behaviour)) burst(contact->cast);
        if (const auto* end = dynamic_cast<const sim::Callback*>(behaviour)) burst(end->cast);
    }
    return widest > 0 ? widest : ColliderRadius(thrown);
}

/// Whether a thrown object passes over walls: a trigger meets nothing on its way, and a layer filter lets it through
/// every static collider. Such a throw flies over everything.
bool FliesOverWalls(const sim::SpawnObject& thrown) {
    if (thrown.isTrigger) return true;
    return std::any_of(thrown.components.begin(), thrown.components.end(), [](const sim::BehaviorTemplateLink& link) {
        return dynamic_cast<const sim::IgnoreCollisionWithLayer*>(link.Instance()) != nullptr;
    });
}

/// The first moving object each active state of an ability launches (on entering it or on leaving it), by state.
std::vector<TransitionProjectileAbilityIndicator::StateMapping> ShotsByState(const sim::AbilityData& ability) {
    std::vector<TransitionProjectileAbilityIndicator::StateMapping> shots;
    std::set<const sim::AbilityGraphState*> seen;
    std::vector<const sim::AbilityActiveState*> open;
    const auto visit = [&](const sim::AbilityGraphStateLink& link) {
        const auto* state = Resolve<sim::AbilityActiveState>(link);
        if (state != nullptr && seen.insert(state).second) open.push_back(state);
    };
    const auto firstMoving = [](const std::vector<sim::AbilityEffectDataLink>& effects) -> const sim::SpawnObject* {
        for (const auto& effect : effects)
            if (const auto* spawn = Resolve<sim::SpawnObject>(effect); spawn != nullptr && Moves(*spawn)) return spawn;
        return nullptr;
    };
    visit(ability.behavior);
    while (!open.empty() && seen.size() < 16) {
        const sim::AbilityActiveState* state = open.front();
        open.erase(open.begin());
        const sim::SpawnObject* shot = firstMoving(state->onEnter);
        for (const auto& transition : state->next) {
            if (shot == nullptr) shot = firstMoving(transition.cast);
            visit(transition.state);
        }
        if (shot != nullptr) shots.push_back({state->Id(), shot, DestroyAfterAdapter::Of(*shot)});
    }
    return shots;
}

LocalAbilityIndicator& Line(engine::Object& root, const sim::AbilityData& ability,
                            const std::vector<const sim::SpawnObject*>& spawns) {
    engine::Object* marker = Child(root, "Marker");
    const float authoredReach = marker != nullptr ? marker->local.position.z : 6.0f;
    // An ability whose states launch different shots previews the one of the state it starts in.
    auto shots = ShotsByState(ability);
    const bool differ = std::any_of(shots.begin(), shots.end(),
                                    [&](const auto& shot) { return shot.spawnObject != shots.front().spawnObject; });
    ProjectileAbilityIndicator* made = nullptr;
    if (differ) {
        auto& transition = root.AddComponent<TransitionProjectileAbilityIndicator>();
        transition.states = std::move(shots);
        made = &transition;
    } else {
        made = &root.AddComponent<ProjectileAbilityIndicator>();
    }
    ProjectileAbilityIndicator& indicator = *made;
    for (const sim::SpawnObject* spawn : spawns)
        if (Moves(*spawn)) {
            indicator.spawnObject = spawn;
            indicator.destroyAfter = DestroyAfterAdapter::Of(*spawn);
            break;
        }
    indicator.fixedReach = kit::FP::FromDouble(authoredReach > 0 ? authoredReach : 6.0);
    if (marker != nullptr) marker->local.position = glm::vec3(0.0f);
    // The ring at the end is at least as wide as the band the shot sweeps.
    if (indicator.spawnObject != nullptr) WidenMarker(marker, LineMarkerRadius, ColliderRadius(*indicator.spawnObject));
    return indicator;
}

LocalAbilityIndicator& Arc(engine::Object& root, const sim::AbilityData& ability,
                           const std::vector<const sim::SpawnObject*>& spawns) {
    engine::Object* marker = Child(root, "Marker");
    auto& indicator = root.AddComponent<GrenadeAbilityIndicator>();
    if (marker != nullptr) marker->local.position = glm::vec3(0.0f);
    indicator.indicatorRenderer = marker;
    if (spawns.empty()) return indicator;
    const sim::SpawnObject& thrown = *spawns.front();
    // A throw that walls stop shows the long variant, cut short at the first wall; one that passes over them the
    // short variant, never blocked. The aiming states lob nothing and keep the variant chosen here.
    std::vector<std::int32_t> lobs;
    for (const auto& shot : ShotsByState(ability))
        if (shot.spawnObject == &thrown) lobs.push_back(shot.state);
    if (FliesOverWalls(thrown)) {
        indicator.spawnShortThrow = &thrown;
        indicator.destroyShortThrow = DestroyAfterAdapter::Of(thrown);
        indicator.throwShortStates = std::move(lobs);
        indicator.ShowState(indicator.throwShortStates.empty() ? 0 : indicator.throwShortStates.front());
    } else {
        indicator.spawnLongThrow = &thrown;
        indicator.destroyLongThrow = DestroyAfterAdapter::Of(thrown);
        indicator.throwLongStates = std::move(lobs);
    }
    WidenMarker(marker, ArcMarkerRadius, BurstRadius(thrown));
    return indicator;
}

LocalAbilityIndicator& Area(engine::Object& root, const std::vector<const sim::SpawnObject*>& spawns, bool cone) {
    auto& indicator = root.AddComponent<AoeAbilityIndicator>();
    const sim::SpawnObject* area = spawns.empty() ? nullptr : spawns.front();
    float radius = area != nullptr ? ColliderRadius(*area) : 0.0f;
    // A swing is drawn from the hero out to the far edge of what it sweeps.
    if (cone && area != nullptr) radius += area->spawnTransform.distanceForward.AsFloat();
    if (radius > 0) {
        // The parts are laid out one metre wide; the area's own size replaces the reach the view was authored with,
        // and the fan's rim line is drawn at its edge.
        root.local.scale = glm::vec3(1);
        for (const char* part : {"Marker", "Fan", "Edge"}) ScaleFlat(Child(root, part), radius);
    } else {
        radius = root.local.scale.x > 0 ? root.local.scale.x : 1.0f;
    }
    if (!cone) {
        indicator.spawnObject = area;
        indicator.aoeRadius = radius;
    }
    return indicator;
}

} // namespace

void AbilityIndicatorFactory::SetFolder(std::filesystem::path folder) {
    Library& library = Shared();
    if (library.folder == folder) return;
    library.folder = std::move(folder);
    library.templates.reset();
}

std::string AbilityIndicatorFactory::ViewOfState(std::int32_t stateId) {
    const auto* state = AssetDB::Loaded() ? AssetDB::FindAsset<AbilityActiveStateAsset>(stateId) : nullptr;
    if (state == nullptr || state->abilityIndicatorView.empty()) return {};
    const std::string file = state->abilityIndicatorView + ".json";
    if (Shared().folder.empty()) Shared().folder = AssetDB::ContentFolder();
    return std::filesystem::exists(Shared().folder / file) ? file : std::string();
}

LocalAbilityIndicator* AbilityIndicatorFactory::Create(engine::World& world, const std::string& file,
                                                       std::int32_t abilityId) {
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const auto* ability =
        registry != nullptr ? dynamic_cast<const sim::AbilityData*>(registry->ById(abilityId)) : nullptr;
    if (file.empty() || ability == nullptr) return nullptr;
    engine::TemplateLibrary& templates = Templates();
    const std::string base = BaseOf(templates.Document(file));
    const auto casts = SpawnsOf(*ability);
    std::vector<const sim::SpawnObject*> spawns;
    for (const auto& cast : casts) spawns.insert(spawns.end(), cast.begin(), cast.end());
    engine::Object& root = templates.Instantiate(world, file);
    root.SetName("Aim indicator");
    auto* line = root.GetComponent<engine::LineRenderer>();
    LocalAbilityIndicator* indicator = nullptr;
    const auto wall = std::find_if(casts.begin(), casts.end(), [](const auto& cast) {
        return cast.size() >= 2 &&
               std::none_of(cast.begin(), cast.end(), [](const auto* spawn) { return Moves(*spawn); });
    });
    if (wall != casts.end() && base != "arc") {
        auto& segments = root.AddComponent<WallAbilityIndicator>();
        segments.wallSegmentSpawners = *wall;
        segments.wallSegmentView = [file](engine::World& into) -> engine::Object& {
            engine::Object& segment = Templates().Instantiate(into, file);
            LocalAbilityIndicator::MoveToIndicatorLayer(segment);
            return segment;
        };
        indicator = &segments;
    } else if (base == "arc") {
        indicator = &Arc(root, *ability, spawns);
    } else if (base == "circle" || base == "cone") {
        indicator = &Area(root, spawns, base == "cone");
    } else {
        indicator = &Line(root, *ability, spawns);
    }
    indicator->UseParts(line, Child(root, "Marker"));
    LocalAbilityIndicator::MoveToIndicatorLayer(root);
    // With the touch pad the landing marker of an aimed ability waits until the finger has left the pad's dead zone;
    // an ability cast along the facing has no aim to wait for.
    const AbilityAim* aim = AbilityAim::Of(abilityId);
    if (engine::Object* marker = Child(root, "Marker"); marker != nullptr && aim != nullptr && aim->CanBeAimed() &&
                                                        InputModule::Current() != nullptr &&
                                                        InputModule::Current() == TouchInput::Instance())
        marker->AddComponent<HideInDeadzone>();
    return indicator;
}

} // namespace client
