/*
 * Builds, once, the table by which a class name in content becomes an asset and an asset is traced
 * back to its class name. MakeClasses fills it from the list macro, from the rows of the behaviour
 * kinds and from the kit's map and polygon, each row made by AddAssetClass. FindAssetClass
 * searches the rows by name when content is read, and ClassOf by exact type when it is written.
 */
#include "sim/content/asset_classes.h"

#include "sim/behaviours/bomb.h"
#include "sim/behaviours/bomb_roles.h"
#include "sim/behaviours/boosts.h"
#include "sim/behaviours/brushes.h"
#include "sim/behaviours/carrying.h"
#include "sim/behaviours/caster.h"
#include "sim/behaviours/casts.h"
#include "sim/behaviours/contact_filters.h"
#include "sim/behaviours/damage.h"
#include "sim/behaviours/destruction.h"
#include "sim/behaviours/framework/do_nothing.h"
#include "sim/behaviours/health.h"
#include "sim/behaviours/homing.h"
#include "sim/behaviours/hook.h"
#include "sim/behaviours/input_lock.h"
#include "sim/behaviours/line_of_sight.h"
#include "sim/behaviours/movement.h"
#include "sim/behaviours/powerup_stack.h"
#include "sim/behaviours/reflection.h"
#include "sim/behaviours/resources.h"
#include "sim/behaviours/spawners.h"
#include "sim/behaviours/team_filters.h"
#include "sim/behaviours/tracking.h"
#include "sim/content/authored_data.h"
#include "sim/content/client_static_collider_baked_data.h"
#include "sim/content/entity_view.h"
#include "sim/content/kit_fields.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/abilities/ability_effect.h"
#include "sim/game/abilities/caster_effects.h"
#include "sim/game/abilities/character_input.h"
#include "sim/game/abilities/choice_effects.h"
#include "sim/game/abilities/drop_effects.h"
#include "sim/game/abilities/graph_transition.h"
#include "sim/game/abilities/schedule_spawn.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/abilities/transitions.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/minds/scripted_bots.h"
#include "sim/game/minds/training_ai_mind.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/rules/team_deathmatch.h"
#include "sim/game/world/collectible.h"
#include "sim/game/world/physics_material_data.h"
#include "sim/game/world/variables.h"
#include "sim/state/behavior.h"
#include "sim/state/entity_kinds.h"
#include "sim/state/extra_constants.h"
#include "sim/state/simulation_config.h"

namespace sim {

namespace {

// clang-format off
/// The simulation asset classes that content can name, besides the behaviours with state, which come from the
/// entity kinds' table; the abstract ones are left out of the table.
#define SIM_CONTENT_CLASSES(X) \
    X(AbilityActiveState) \
    X(AbilityData) \
    X(AbilityEffectData) \
    X(AbilityGraphState) \
    X(AbilityGraphTransition) \
    X(AbilityInput) \
    X(AddBehaviorToCaster) \
    X(AddBehaviorToStatic) \
    X(BehaviorTemplate) \
    X(BombDefusal) \
    X(CarryingCapacity) \
    X(CastRandom) \
    X(CharacterData) \
    X(CharacterEffectPowerup) \
    X(CharacterInput) \
    X(CharacterTrait) \
    X(ClearTracker) \
    X(ClientStaticColliderBakedData) \
    X(CollectibleData) \
    X(ComponentTransition) \
    X(Condition) \
    X(Deathmatch) \
    X(DefuseBomb) \
    X(DestroyComponent) \
    X(DestroyParent) \
    X(DoneState) \
    X(DoneWithCooldown) \
    X(DropPowerupStack) \
    X(EntityView) \
    X(ExtendLifetime) \
    X(ExtraConstants) \
    X(GameRulesData) \
    X(IncreaseStackSize) \
    X(InvokeCallback) \
    X(LMSCastWithKillerCatchup) \
    X(LastManStanding) \
    X(LastTeamStanding) \
    X(MapAscii) \
    X(MapExtraData) \
    X(MapList) \
    X(MapTileAssetList) \
    X(MindData) \
    X(MindVariableTemplate) \
    X(ModifyDamage) \
    X(ModeList) \
    X(NewAbilityAttemptedTransition) \
    X(NewAbilityStartedTransition) \
    X(Not) \
    X(ObjectDestroyed) \
    X(ObjectHasComponent) \
    X(ObjectVariableTemplate) \
    X(PhysicsMaterialData) \
    X(PlantBomb) \
    X(PlayerMind) \
    X(PressTransition) \
    X(RegularFireBot) \
    X(RoomNameGenerator) \
    X(ReleaseTransition) \
    X(ResourceTransition) \
    X(ScheduleSpawn) \
    X(ScriptedBot) \
    X(SimulationConfig) \
    X(Singleplayer) \
    X(SingleplayerObjectiveTemplate) \
    X(SingleplayerScenario) \
    X(SingleplayerScenarios) \
    X(SingleplayerSetSpawn) \
    X(SpawnObject) \
    X(StandAndShootBot) \
    X(StaticColliderBakedData) \
    X(TeamData) \
    X(TeamDeathmatch) \
    X(TeamDies) \
    X(TimeElapses) \
    X(TimeTransition) \
    X(TrackTransition) \
    X(TrackerTransition) \
    X(TrainingAIMind) \
    X(VariableTemplate) \
    X(WithinDistanceToTracker) \
    X(WordList)
// clang-format on

void FinishPolygon(kit::Asset& asset, ContentForm form) {
    // The cast throws std::bad_cast for an asset of another class, so this function belongs on the
    // PolygonAsset row only.
    auto& polygon = dynamic_cast<kit::PolygonAsset&>(asset).Polygon;
    // The authored form hands over vertices alone, while the baked form also passes on the normals
    // that were read. The whole polygon is replaced by the result. A std::invalid_argument thrown
    // here during a baked load is turned by ParseBakedContent into an error placed at the asset.
    polygon = form == ContentForm::Authored ? kit::ConvexPolygon2D::FromVertices(polygon.Vertices)
                                            : kit::ConvexPolygon2D::FromBaked(polygon.Vertices, polygon.Normals);
}

std::vector<AssetClass> MakeClasses() {
    // SIM_ADD_BEHAVIOR_CLASS appends to a variable of exactly this name, so renaming it breaks the
    // behaviour rows.
    std::vector<AssetClass> classes;
// The class identifier itself becomes the name used in content: X(WordList) expands to
// AddAssetClass<WordList>(classes, "WordList"). Renaming a listed class therefore also changes the
// name that baked files must carry.
#define SIM_CONTENT_ADD(X) AddAssetClass<X>(classes, #X);
    SIM_CONTENT_CLASSES(SIM_CONTENT_ADD)
#undef SIM_CONTENT_ADD
    SIM_BEHAVIOR_KINDS(SIM_ADD_BEHAVIOR_CLASS)
    AddAssetClass<kit::Map>(classes, "Map");
    // The kit's classes are named by hand, because the macro would turn the qualified identifier
    // into "kit::PolygonAsset".
    AddAssetClass<kit::PolygonAsset>(classes, "PolygonAsset");
    // The last row is the polygon's only because it was appended just before, so no other row may
    // be added between these two lines.
    classes.back().finish = FinishPolygon;
    return classes;
}

} // namespace

// The first call builds the table and later calls return the same one; the language makes that
// first build run once even when threads meet here. The vector is constant from then on, so the
// row pointers that FindAssetClass and ClassOf give out, and that a load keeps in its pending
// list, stay valid.
const std::vector<AssetClass>& AssetClasses() {
    static const std::vector<AssetClass> classes = MakeClasses();
    return classes;
}

// Compares the full name with case, so "Map" finds a row, but "map" and "kit::Map" give null.
// Should two rows share a name, the earlier one wins, so names must be unique.
const AssetClass* FindAssetClass(std::string_view name) {
    for (const auto& assetClass : AssetClasses())
        if (assetClass.name == name) return &assetClass;
    return nullptr;
}

// Each row compares the dynamic type for equality, so the order of rows does not matter: a
// LastTeamStanding asset skips the earlier GameRulesData row and finds its own. An asset of a
// derived class without a row gives null rather than its base's row, and WriteBakedText then
// throws.
const AssetClass* ClassOf(const kit::Asset& asset) {
    for (const auto& assetClass : AssetClasses())
        if (assetClass.is(asset)) return &assetClass;
    return nullptr;
}

} // namespace sim
