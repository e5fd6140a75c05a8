/*
 * Defines the plain-data records that hold the state of the entity kinds, together with the
 * descriptions that let generic code walk them. Two orders matter: the declaration order fixes the
 * memory layout, which the size checks guard, while the order in the describe list fixes the
 * sequence of writing. A new member therefore needs a place in both, and one missing from the list
 * is not written. Larger records embed smaller ones, such as a character with its ability and
 * input slots, and kinds without state share one empty record.
 */
#pragma once

#include "sim/game/minds/mind_fields.h"
#include "sim/game/rules/singleplayer_objective.h"
#include "sim/state/alignment.h"
#include "sim/state/asset_ref.h"
#include "sim/state/behavior.h"
#include "sim/state/entity_ref.h"
#include "sim/state/field_list.h"
#include "sim/state/object.h"

#include <boost/describe/class.hpp>

#include <array>
#include <cstdint>

/// The fields records of the 89 entity kinds, the last member of each slot.
///
/// Each record keeps the size that its slot layout needs (the slot-size checks of the entity block keep the
/// layout honest). Each record's field list (`BOOST_DESCRIBE_STRUCT` after it) names the members in the order
/// the frame writes them, the plain members first, then the references; `SerializeField` writes them.
namespace sim {

// Forward declarations are enough, as the records use these types only as arguments of `AssetRef`;
// their definitions stay out of this header.
class AbilityData;
class AbilityEffectData;
class AbilityGraphState;
class CharacterData;
class CharacterInput;
class CollectibleData;

#pragma pack(push, 4)
/// The record of a kind without fields: one byte, never written.
struct EmptyFields {
    std::uint8_t _unused = 0;
};
BOOST_DESCRIBE_STRUCT(EmptyFields, (), ())
static_assert(sizeof(EmptyFields) == 1);

struct AuxiliaryColliderFields {
    EntityRefActiveObject parent;
    kit::FPVector2 offsetFromParentPosition;
    kit::FP offsetFromParentRotation;
};
// The list may differ from the layout: `parent` lies first in memory but is written last, after
// the two plain offsets. The size is 8 + 16 + 8 = 32 bytes.
BOOST_DESCRIBE_STRUCT(AuxiliaryColliderFields, (), (offsetFromParentPosition, offsetFromParentRotation, parent))
static_assert(sizeof(AuxiliaryColliderFields) == 32);

struct ActiveObjectFields {
    AssetRef<AbilityEffectData> Template;
    Behavior Components[16];
    bool hasMultipleColliders = false;
    // Named padding with an initialiser gives these three bytes a defined value, where padding
    // left to the compiler would be unspecified. It is absent from the field list, so it is not
    // written.
    std::uint8_t _padding[3] = {};
    static constexpr int ComponentsSize = 16;
};
BOOST_DESCRIBE_STRUCT(ActiveObjectFields, (), (hasMultipleColliders, Template, Components))
static_assert(sizeof(ActiveObjectFields) == 328);

/// One of a character's four ability slots.
struct AbilityState {
    AssetRef<AbilityData> _template;
    kit::NullableFP ChargeTimeInSeconds;
    kit::FP CooldownRemainingInSeconds;
    kit::FP CooldownInitialValue;
    AssetRef<AbilityGraphState> _graphState;
    // At 12 bytes each, the 16 references take 192 of the record's 236 bytes; the other members
    // add 4 + 12 + 8 + 8 + 4 + 8 = 44.
    EntityRef behaviorsAddedWhileInState[16];
    kit::FP timeSinceEnteredState;
    // A static constant takes no room in the record, so it can stand beside the members without
    // changing the size. It repeats the array length and has to be changed along with it.
    static constexpr int behaviorsAddedWhileInStateSize = 16;
};
BOOST_DESCRIBE_STRUCT(AbilityState, (),
                      (CooldownRemainingInSeconds, CooldownInitialValue, timeSinceEnteredState, _template,
                       ChargeTimeInSeconds, _graphState, behaviorsAddedWhileInState))
static_assert(sizeof(AbilityState) == 236);

struct Character_Input_State_Ability {
    std::int32_t abilityIdx = 0;
};
BOOST_DESCRIBE_STRUCT(Character_Input_State_Ability, (), (abilityIdx))
struct Character_Input_State_PlantBomb {
    EntityRefActiveObject bomb;
    kit::NullableFP progressInSeconds;
};
BOOST_DESCRIBE_STRUCT(Character_Input_State_PlantBomb, (), (bomb, progressInSeconds))
struct Character_Input_State_DefuseBomb {
    // Same layout as the plant-bomb member, 8 + 12 = 20 bytes, so either of them reaches the end
    // of the union.
    EntityRefActiveObject bomb;
    kit::NullableFP progressInSeconds;
};
BOOST_DESCRIBE_STRUCT(Character_Input_State_DefuseBomb, (), (bomb, progressInSeconds))
/// The per-input state; zero it before writing a shorter member.
union Character_Input_State {
    Character_Input_State_Ability ability;
    Character_Input_State_PlantBomb plantBomb;
    Character_Input_State_DefuseBomb defuseBomb;
    // A constructor initialises one union member; choosing the 20-byte `plantBomb` sets up the
    // full storage, where `ability` would cover just the first 4 bytes.
    constexpr Character_Input_State() : plantBomb{} {}
};
// The three members are all listed, so code that walks the list handles the same bytes three times
// without regard to the one in use. Bytes left over from a longer member would be written too,
// which is why a switch to `ability` needs the storage zeroed first.
BOOST_DESCRIBE_STRUCT(Character_Input_State, (), (ability, plantBomb, defuseBomb))

/// One of a character's eight input slots.
struct Character_Input {
    bool active = false;
    std::uint8_t _padding[3] = {};
    AssetRef<CharacterInput> _template;
    // The slot has no tag that names the union member in use, so code that reads `state` has to
    // know it from elsewhere.
    Character_Input_State state;
};
BOOST_DESCRIBE_STRUCT(Character_Input, (), (active, _template, state))
static_assert(sizeof(Character_Input) == 28);

// The size adds up as 8 + 4 + 32 * 20 + 4 * 236 + 8 * 28 + 4 = 1824 bytes, so a fifth ability slot
// would add 236 bytes and fail the size check below.
struct CharacterFields {
    EntityRefMind Mind;
    AssetRef<CharacterData> Template;
    Behavior Effects[32];
    AbilityState Abilities[4];
    Character_Input inputs[8];
    bool inBrush = false;
    std::uint8_t _padding[3] = {};
    static constexpr int EffectsSize = 32;
    static constexpr int AbilitiesSize = 4;
    static constexpr int inputsSize = 8;
};
BOOST_DESCRIBE_STRUCT(CharacterFields, (), (inBrush, Mind, Template, Effects, Abilities, inputs))
static_assert(sizeof(CharacterFields) == 1824);

struct CollectibleFields {
    AssetRef<CollectibleData> Template;
    EntityRefMind Owner;
};
BOOST_DESCRIBE_STRUCT(CollectibleFields, (), (Template, Owner))
static_assert(sizeof(CollectibleFields) == 12);

struct ImpendingSpawnFields {
    kit::FP SecondsUntilSpawn;
    EntityRefMind WhoToSpawn;
    AssetRef<BehaviorTemplate> addOnSpawn[4];
    static constexpr int addOnSpawnSize = 4;
};
BOOST_DESCRIBE_STRUCT(ImpendingSpawnFields, (), (SecondsUntilSpawn, WhoToSpawn, addOnSpawn))
static_assert(sizeof(ImpendingSpawnFields) == 32);

class VariableTemplate;

struct ResurrectionPointFields {
    EntityRefCharacter WhoDied;
    kit::FP TimeUntilExpiry;
    EntityRefCharacter whoIsActivatingThis[8];
    // Kept apart from the array, whose 8 references are listed and written as a whole. References
    // left behind in entries past the count are therefore still part of the written state.
    std::uint8_t whoIsActivatingThisCount = 0;
    std::uint8_t _padding[3] = {};
    kit::FP activatedForHowLong;
    static constexpr int whoIsActivatingThisSize = 8;
};
BOOST_DESCRIBE_STRUCT(ResurrectionPointFields, (),
                      (TimeUntilExpiry, whoIsActivatingThisCount, activatedForHowLong, WhoDied, whoIsActivatingThis))
static_assert(sizeof(ResurrectionPointFields) == 92);

struct ObjectVariableFields {
    AssetRef<VariableTemplate> _template;
    // An `Object` takes 16 bytes, twice a mind reference, which makes this record 20 bytes where
    // the mind variable has 12.
    Object value;
};
BOOST_DESCRIBE_STRUCT(ObjectVariableFields, (), (_template, value))
static_assert(sizeof(ObjectVariableFields) == 20);

struct MindVariableFields {
    AssetRef<VariableTemplate> _template;
    EntityRefMind value;
};
BOOST_DESCRIBE_STRUCT(MindVariableFields, (), (_template, value))
static_assert(sizeof(MindVariableFields) == 12);

struct Behavior_HealthFields {
    kit::FP remaining;
    kit::FP max;
    EntityRefMind LastDamagedBy;
};
BOOST_DESCRIBE_STRUCT(Behavior_HealthFields, (), (remaining, max, LastDamagedBy))
static_assert(sizeof(Behavior_HealthFields) == 24);

/// The caster record: who cast, its mind and its side. Also the state of the `Caster` behaviour.
struct Behavior_CasterFields {
    EntityRef character;
    EntityRefMind mind;
    Alignment alignment;
};
BOOST_DESCRIBE_STRUCT(Behavior_CasterFields, (), (character, mind, alignment))
static_assert(sizeof(Behavior_CasterFields) == 32);

struct Behavior_HideCharactersFields {
    std::uint8_t collidingCharactersCount = 0;
    std::uint8_t _padding[3] = {};
    // Room for 16 characters; the count is a separate byte that code filling the array must keep
    // within 16.
    EntityRefCharacter collidingCharacters[16];
};
BOOST_DESCRIBE_STRUCT(Behavior_HideCharactersFields, (), (collidingCharactersCount, collidingCharacters))
static_assert(sizeof(Behavior_HideCharactersFields) == 132);

struct Behavior_TrackerResourceFields {
    Object tracking;
    kit::FP secondsRemaining;
};
BOOST_DESCRIBE_STRUCT(Behavior_TrackerResourceFields, (), (secondsRemaining, tracking))
static_assert(sizeof(Behavior_TrackerResourceFields) == 24);

struct Behavior_PowerupStackFields {
    std::int32_t stackSize = 0;
};
BOOST_DESCRIBE_STRUCT(Behavior_PowerupStackFields, (), (stackSize))

struct Behavior_KeepObjectSpawnedFields {
    EntityRefActiveObject spawned;
};
BOOST_DESCRIBE_STRUCT(Behavior_KeepObjectSpawnedFields, (), (spawned))

enum class Behavior_Bomb_StateType : std::int32_t { Dropped = 0, Carried = 1, Planted = 2, Defused = 3, Exploded = 4 };

struct Behavior_Bomb_Planted {
    kit::FP timeSincePlanted;
};
BOOST_DESCRIBE_STRUCT(Behavior_Bomb_Planted, (), (timeSincePlanted))
struct Behavior_Bomb_Carried {
    EntityRefCharacter character;
};
BOOST_DESCRIBE_STRUCT(Behavior_Bomb_Carried, (), (character))
/// Which member is meaningful follows from the bomb's state type; both share the same 8 bytes.
union Behavior_Bomb_State {
    Behavior_Bomb_Planted planted;
    Behavior_Bomb_Carried carried;
    constexpr Behavior_Bomb_State() : planted{} {}
};
// Both members are listed, so the 8 bytes are handled twice whatever the state type is. On a read
// the `carried` pass comes second and overwrites the first; the result is the same, because both
// were written from the same storage.
BOOST_DESCRIBE_STRUCT(Behavior_Bomb_State, (), (planted, carried))

struct Behavior_BombFields {
    // The empty braces give 0, which is `Dropped`. The tag lies outside the union and is listed
    // ahead of it, so a reader has it before the shared bytes arrive.
    Behavior_Bomb_StateType stateType{};
    Behavior_Bomb_State state;
};
BOOST_DESCRIBE_STRUCT(Behavior_BombFields, (), (stateType, state))
static_assert(sizeof(Behavior_BombFields) == 12);

struct Behavior_BombAttackerFields {
    bool atBombSite = false;
};
BOOST_DESCRIBE_STRUCT(Behavior_BombAttackerFields, (), (atBombSite))

/// Behaviour states whose one field is a reference to an active object.
struct Behavior_BombDefenderFields {
    EntityRefActiveObject collidingWithBomb;
};
BOOST_DESCRIBE_STRUCT(Behavior_BombDefenderFields, (), (collidingWithBomb))
struct Behavior_CarryingBombFields {
    EntityRefActiveObject bomb;
};
BOOST_DESCRIBE_STRUCT(Behavior_CarryingBombFields, (), (bomb))

struct Behavior_MineFields {
    /// Seconds flown so far; no value once landed.
    kit::NullableFP timeInFlight;
};
BOOST_DESCRIBE_STRUCT(Behavior_MineFields, (), (timeInFlight))
static_assert(sizeof(Behavior_MineFields) == 12);

struct Behavior_CarrierResourceFields {
    std::uint8_t nextIdxToSpawn = 0;
    std::uint8_t _padding[3] = {};
    EntityRefActiveObject carried[4];
    static constexpr int carriedSize = 4;
};
BOOST_DESCRIBE_STRUCT(Behavior_CarrierResourceFields, (), (nextIdxToSpawn, carried))
static_assert(sizeof(Behavior_CarrierResourceFields) == 36);

struct Behavior_SpawnObjectOnTimerFields {
    bool Spawned = false;
    std::uint8_t _padding[3] = {};
    // Under the 4-byte packing `Timer` starts at offset 4, giving 12 bytes; 8-byte alignment would
    // push it to offset 8 and the record to 16.
    kit::FP Timer;
};
BOOST_DESCRIBE_STRUCT(Behavior_SpawnObjectOnTimerFields, (), (Spawned, Timer))
static_assert(sizeof(Behavior_SpawnObjectOnTimerFields) == 12);

/// Behaviour states whose one field is a countdown or a resource in FP.
struct Behavior_DestroyAfterFields {
    kit::FP Lifetime;
};
// The single-member records here stay separate types although their layouts match, so code chosen
// by record type can tell the kinds apart. Merging them into one alias would lose that.
BOOST_DESCRIBE_STRUCT(Behavior_DestroyAfterFields, (), (Lifetime))
struct Behavior_CastAfterFields {
    kit::FP remaining;
};
BOOST_DESCRIBE_STRUCT(Behavior_CastAfterFields, (), (remaining))
struct Behavior_MaintainSpeedFields {
    kit::FP initialSpeed;
};
BOOST_DESCRIBE_STRUCT(Behavior_MaintainSpeedFields, (), (initialSpeed))
struct Behavior_FPResourceFields {
    kit::FP remaining;
};
BOOST_DESCRIBE_STRUCT(Behavior_FPResourceFields, (), (remaining))
struct Behavior_InvisibilityResourceFields {
    kit::FP remaining;
};
BOOST_DESCRIBE_STRUCT(Behavior_InvisibilityResourceFields, (), (remaining))
struct Behavior_TeleporterFields {
    kit::FP timeSinceLastTeleport;
};
BOOST_DESCRIBE_STRUCT(Behavior_TeleporterFields, (), (timeSinceLastTeleport))
struct Behavior_AddComponentTimerFields {
    kit::FP timeRemaining;
};
BOOST_DESCRIBE_STRUCT(Behavior_AddComponentTimerFields, (), (timeRemaining))

struct Behavior_IfHealthBelowFields {
    EntityRef healthRef;
};
BOOST_DESCRIBE_STRUCT(Behavior_IfHealthBelowFields, (), (healthRef))
static_assert(sizeof(Behavior_IfHealthBelowFields) == 12);

/// The damage of a contact-damage behaviour and the objects it has hit already.
struct Behavior_DamageOnCollisionFields {
    kit::FP Damage;
    kit::FP multiplier;
    // The 16 entries take 256 of the 272 bytes. There is no count beside the array, so a free
    // entry has to be recognised from the `Object` itself.
    Object collided[16];
    static constexpr int collidedSize = 16;
};
BOOST_DESCRIBE_STRUCT(Behavior_DamageOnCollisionFields, (), (Damage, multiplier, collided))
static_assert(sizeof(Behavior_DamageOnCollisionFields) == 272);

// The fixed 32-bit type sets the enum's size, and the numbers are what the state holds, so
// renumbering would change the meaning of stored values.
enum class Hook_Direction : std::int32_t { PullCaster = 0, PullHooked = 1 };

// In memory `holder` is at 0, the flag at 8, `hooked` at 12, `direction` at 28 and the two times
// at 32 and 40, which ends at 48. The written order differs: both references come last.
struct Behavior_HookFields {
    EntityRefCharacter holder;
    bool isHooked = false;
    std::uint8_t _padding[3] = {};
    Object hooked;
    Hook_Direction direction{};
    kit::FP timeInFlight;
    kit::FP timeHooked;
};
BOOST_DESCRIBE_STRUCT(Behavior_HookFields, (), (isHooked, direction, timeInFlight, timeHooked, holder, hooked))
static_assert(sizeof(Behavior_HookFields) == 48);

struct Behavior_ReflectProjectilesFields {
    bool hasReflectedAnything = false;
};
BOOST_DESCRIBE_STRUCT(Behavior_ReflectProjectilesFields, (), (hasReflectedAnything))
static_assert(sizeof(Behavior_ReflectProjectilesFields) == 1);

/// The push direction of a timed boost, of unit length or zero.
struct Behavior_BoostSelfFields {
    kit::FPVector2 dynamicDirection;
};
BOOST_DESCRIBE_STRUCT(Behavior_BoostSelfFields, (), (dynamicDirection))
static_assert(sizeof(Behavior_BoostSelfFields) == 16);

struct Behavior_BoostDirectionOfObjectFields {
    kit::FPVector2 dynamicDirection;
    /// The object whose facing the push follows.
    Object objectRef;
};
BOOST_DESCRIBE_STRUCT(Behavior_BoostDirectionOfObjectFields, (), (dynamicDirection, objectRef))
static_assert(sizeof(Behavior_BoostDirectionOfObjectFields) == 32);

// Holds a typed reference of 8 bytes where the record above holds a 16-byte `Object`, hence 24
// bytes instead of 32.
struct Behavior_BoostToCasterFromCollisionFields {
    kit::FPVector2 dynamicDirection;
    /// The hero who cast the object that started the boost.
    EntityRefCharacter caster;
};
BOOST_DESCRIBE_STRUCT(Behavior_BoostToCasterFromCollisionFields, (), (dynamicDirection, caster))
static_assert(sizeof(Behavior_BoostToCasterFromCollisionFields) == 24);

// The target is kept as a position, not as a reference, so it stays put when the object moves or
// is removed.
struct Behavior_BoostToObjectFromCollisionFields {
    kit::FPVector2 dynamicDirection;
    /// Where the object that started the boost stood at the collision.
    kit::FPVector2 collidedObjectPosition;
};
BOOST_DESCRIBE_STRUCT(Behavior_BoostToObjectFromCollisionFields, (), (dynamicDirection, collidedObjectPosition))
static_assert(sizeof(Behavior_BoostToObjectFromCollisionFields) == 32);
struct Behavior_CasterLineOfSightOnlyFields {
    kit::FPVector2 rootPosition;
};
BOOST_DESCRIBE_STRUCT(Behavior_CasterLineOfSightOnlyFields, (), (rootPosition))
static_assert(sizeof(Behavior_CasterLineOfSightOnlyFields) == 16);
/// The parent's position at the caster hand-over.
struct Behavior_SavePositionFields {
    kit::FPVector2 position;
};
BOOST_DESCRIBE_STRUCT(Behavior_SavePositionFields, (), (position))
static_assert(sizeof(Behavior_SavePositionFields) == 16);

/// Where the parent stood and how it was turned relative to the caster at the hand-over.
struct Behavior_SetTransformFromCasterFields {
    kit::FPVector2 offset;
    kit::FP initialCasterRotation;
    kit::FP rotationOffset;
};
BOOST_DESCRIBE_STRUCT(Behavior_SetTransformFromCasterFields, (), (offset, initialCasterRotation, rotationOffset))
static_assert(sizeof(Behavior_SetTransformFromCasterFields) == 32);

// Gives a kind without state its record name by alias, not by a new type. The names made here all
// stand for `EmptyFields`, so overloads or specialisations chosen by record type cannot tell these
// kinds apart. To give one of them a field, its line has to go and a record of the same name, with
// its own describe list, has to take its place.
#define SIM_EMPTY_FIELDS(Kind) using Kind##Fields = EmptyFields;
SIM_EMPTY_FIELDS(Behavior_AddBehaviorOnCollision)
SIM_EMPTY_FIELDS(Behavior_BombSite)
SIM_EMPTY_FIELDS(Behavior_BoostToCaster)
SIM_EMPTY_FIELDS(Behavior_Callback)
SIM_EMPTY_FIELDS(Behavior_Carried)
SIM_EMPTY_FIELDS(Behavior_CasterCollisionOverrides)
SIM_EMPTY_FIELDS(Behavior_IgnoreCollisionWithLayer)
SIM_EMPTY_FIELDS(Behavior_CastOnCollision)
SIM_EMPTY_FIELDS(Behavior_ChangeInvisibilityOverTime)
SIM_EMPTY_FIELDS(Behavior_ChangeRadius)
SIM_EMPTY_FIELDS(Behavior_CharacterTeamCollisionOverrides)
SIM_EMPTY_FIELDS(Behavior_DirectionCollisionOverrides)
SIM_EMPTY_FIELDS(Behavior_DestroyBehaviors)
SIM_EMPTY_FIELDS(Behavior_DestroyIfCasterDies)
SIM_EMPTY_FIELDS(Behavior_DestroyOnCollision)
SIM_EMPTY_FIELDS(Behavior_EntityFilterCollisionOverrides)
SIM_EMPTY_FIELDS(Behavior_DoNothing)
SIM_EMPTY_FIELDS(Behavior_HasComponentCollisionOverrides)
SIM_EMPTY_FIELDS(Behavior_Hide)
SIM_EMPTY_FIELDS(Behavior_Invisible)
SIM_EMPTY_FIELDS(Behavior_FaceMovementDirection)
SIM_EMPTY_FIELDS(Behavior_HeatSeek)
SIM_EMPTY_FIELDS(Behavior_MakeChild)
SIM_EMPTY_FIELDS(Behavior_ObjectCasterTeamCollisionOverrides)
SIM_EMPTY_FIELDS(Behavior_ResourceChangeInstant)
SIM_EMPTY_FIELDS(Behavior_DamageTakenModifier)
SIM_EMPTY_FIELDS(Behavior_ThisCharacterCantHide)
SIM_EMPTY_FIELDS(Behavior_ThisCharacterDamageDealtModifier)
SIM_EMPTY_FIELDS(Behavior_FPResourceTakesDamage)
SIM_EMPTY_FIELDS(Behavior_TakesDamageOverTime)
SIM_EMPTY_FIELDS(Behavior_DisableInput)
SIM_EMPTY_FIELDS(Behavior_MaxSpeed)
SIM_EMPTY_FIELDS(Behavior_ThisCharacterCantTeleport)
SIM_EMPTY_FIELDS(Behavior_LoseFPResourceOverTime)
SIM_EMPTY_FIELDS(Behavior_IgnoreCollisions)
SIM_EMPTY_FIELDS(Behavior_OnDeath)
SIM_EMPTY_FIELDS(Behavior_FPResourceRegenModifier)
SIM_EMPTY_FIELDS(Behavior_ObjectLineOfSightOnly)
SIM_EMPTY_FIELDS(Behavior_ThisCharacterHasMoveSpeedModifier)
SIM_EMPTY_FIELDS(Behavior_Reflectable)
SIM_EMPTY_FIELDS(Behavior_SpawnObjectOnCollision)
SIM_EMPTY_FIELDS(Behavior_SetSpeedFromChargeTime)
SIM_EMPTY_FIELDS(Behavior_TakeDamage)
SIM_EMPTY_FIELDS(Behavior_AddViewObject)
SIM_EMPTY_FIELDS(Behavior_Track)
SIM_EMPTY_FIELDS(Behavior_Tracked)
SIM_EMPTY_FIELDS(Behavior_TrackerRecall)
#undef SIM_EMPTY_FIELDS
#pragma pack(pop)

} // namespace sim
