#pragma once

#include "platform/kit/bit_stream.h"
#include "sim/game/minds/mind_fields.h"
#include "sim/game/rules/singleplayer_objective.h"
#include "sim/state/alignment.h"
#include "sim/state/asset_ref.h"
#include "sim/state/behavior.h"
#include "sim/state/entity_ref.h"
#include "sim/state/object.h"

#include <array>
#include <cstdint>

/// The fields records of the 89 entity kinds, the last member of each slot.
///
/// Each record keeps the size that its slot layout needs (the slot-size checks of the entity block keep the
/// layout honest). Serializers write the plain members first, then the references.
namespace sim {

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
    static void Serialize(EmptyFields*, kit::BitStream&) {}
};
static_assert(sizeof(EmptyFields) == 1);

struct AuxiliaryColliderFields {
    EntityRefActiveObject parent;
    kit::FPVector2 offsetFromParentPosition;
    kit::FP offsetFromParentRotation;
    static void Serialize(AuxiliaryColliderFields* value, kit::BitStream& stream);
};
static_assert(sizeof(AuxiliaryColliderFields) == 32);

struct ActiveObjectFields {
    AssetRef<AbilityEffectData> Template;
    Behavior Components[16];
    bool hasMultipleColliders = false;
    std::uint8_t _padding[3] = {};
    static constexpr int ComponentsSize = 16;
    static void Serialize(ActiveObjectFields* value, kit::BitStream& stream);
};
static_assert(sizeof(ActiveObjectFields) == 328);

/// One of a character's four ability slots.
struct AbilityState {
    AssetRef<AbilityData> template_;
    kit::NullableFP ChargeTimeInSeconds;
    kit::FP CooldownRemainingInSeconds;
    kit::FP CooldownInitialValue;
    AssetRef<AbilityGraphState> graphState;
    EntityRef behaviorsAddedWhileInState[16];
    kit::FP timeSinceEnteredState;
    static constexpr int behaviorsAddedWhileInStateSize = 16;
    static void Serialize(AbilityState* value, kit::BitStream& stream);
};
static_assert(sizeof(AbilityState) == 236);

struct Character_Input_State_Ability {
    std::int32_t abilityIdx = 0;
};
struct Character_Input_State_PlantBomb {
    EntityRefActiveObject bomb;
    kit::NullableFP progressInSeconds;
};
struct Character_Input_State_DefuseBomb {
    EntityRefActiveObject bomb;
    kit::NullableFP progressInSeconds;
};
/// The per-input state; zero it before writing a shorter member.
union Character_Input_State {
    Character_Input_State_Ability ability;
    Character_Input_State_PlantBomb plantBomb;
    Character_Input_State_DefuseBomb defuseBomb;
    constexpr Character_Input_State() : plantBomb{} {}
};

/// One of a character's eight input slots.
struct Character_Input {
    bool active = false;
    std::uint8_t _padding[3] = {};
    AssetRef<CharacterInput> template_;
    Character_Input_State state;
    static void Serialize(Character_Input* value, kit::BitStream& stream);
};
static_assert(sizeof(Character_Input) == 28);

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
    static void Serialize(CharacterFields* value, kit::BitStream& stream);
};
static_assert(sizeof(CharacterFields) == 1824);

struct CollectibleFields {
    AssetRef<CollectibleData> Template;
    EntityRefMind Owner;
    static void Serialize(CollectibleFields* value, kit::BitStream& stream);
};
static_assert(sizeof(CollectibleFields) == 12);

struct ImpendingSpawnFields {
    kit::FP SecondsUntilSpawn;
    EntityRefMind WhoToSpawn;
    AssetRef<BehaviorTemplate> addOnSpawn[4];
    static constexpr int addOnSpawnSize = 4;
    static void Serialize(ImpendingSpawnFields* value, kit::BitStream& stream);
};
static_assert(sizeof(ImpendingSpawnFields) == 32);

class VariableTemplate;

struct ResurrectionPointFields {
    EntityRefCharacter WhoDied;
    kit::FP TimeUntilExpiry;
    EntityRefCharacter whoIsActivatingThis[8];
    std::uint8_t whoIsActivatingThisCount = 0;
    std::uint8_t _padding[3] = {};
    kit::FP activatedForHowLong;
    static constexpr int whoIsActivatingThisSize = 8;
    static void Serialize(ResurrectionPointFields* value, kit::BitStream& stream);
};
static_assert(sizeof(ResurrectionPointFields) == 92);

struct ObjectVariableFields {
    AssetRef<VariableTemplate> _template;
    Object value;
    static void Serialize(ObjectVariableFields* value, kit::BitStream& stream);
};
static_assert(sizeof(ObjectVariableFields) == 20);

struct MindVariableFields {
    AssetRef<VariableTemplate> _template;
    EntityRefMind value;
    static void Serialize(MindVariableFields* value, kit::BitStream& stream);
};
static_assert(sizeof(MindVariableFields) == 12);

struct Behavior_HealthFields {
    kit::FP remaining;
    kit::FP max;
    EntityRefMind LastDamagedBy;
    static void Serialize(Behavior_HealthFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_HealthFields) == 24);

/// The caster record: who cast, its mind and its side. Also the state of the `Caster` behaviour.
struct Behavior_CasterFields {
    EntityRef character;
    EntityRefMind mind;
    Alignment alignment;
    static void Serialize(Behavior_CasterFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_CasterFields) == 32);

struct Behavior_HideCharactersFields {
    std::uint8_t collidingCharactersCount = 0;
    std::uint8_t _padding[3] = {};
    EntityRefCharacter collidingCharacters[16];
    static void Serialize(Behavior_HideCharactersFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_HideCharactersFields) == 132);

struct Behavior_TrackerResourceFields {
    Object tracking;
    kit::FP secondsRemaining;
    static void Serialize(Behavior_TrackerResourceFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_TrackerResourceFields) == 24);

struct Behavior_PowerupStackFields {
    std::int32_t stackSize = 0;
    static void Serialize(Behavior_PowerupStackFields* value, kit::BitStream& stream) {
        stream.Serialize(value->stackSize);
    }
};

struct Behavior_KeepObjectSpawnedFields {
    EntityRefActiveObject spawned;
    static void Serialize(Behavior_KeepObjectSpawnedFields* value, kit::BitStream& stream) {
        EntityRefActiveObject::Serialize(&value->spawned, stream);
    }
};

enum class Behavior_Bomb_StateType : std::int32_t { Dropped = 0, Carried = 1, Planted = 2, Defused = 3, Exploded = 4 };

struct Behavior_Bomb_Planted {
    kit::FP timeSincePlanted;
};
struct Behavior_Bomb_Carried {
    EntityRefCharacter character;
};
/// Which member is meaningful follows from the bomb's state type; both share the same 8 bytes.
union Behavior_Bomb_State {
    Behavior_Bomb_Planted planted;
    Behavior_Bomb_Carried carried;
    constexpr Behavior_Bomb_State() : planted{} {}
};

struct Behavior_BombFields {
    Behavior_Bomb_StateType stateType{};
    Behavior_Bomb_State state;
    /// The state type, then the union as its planted member and again as its carried member.
    static void Serialize(Behavior_BombFields* value, kit::BitStream& stream) {
        auto type = static_cast<std::int32_t>(value->stateType);
        stream.Serialize(type);
        value->stateType = static_cast<Behavior_Bomb_StateType>(type);
        stream.Serialize(value->state.planted.timeSincePlanted);
        EntityRefCharacter::Serialize(&value->state.carried.character, stream);
    }
};
static_assert(sizeof(Behavior_BombFields) == 12);

struct Behavior_BombAttackerFields {
    bool atBombSite = false;
    static void Serialize(Behavior_BombAttackerFields* value, kit::BitStream& stream) {
        stream.Serialize(value->atBombSite);
    }
};

/// A behaviour state whose one field is a reference to an active object.
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_ONE_OBJECT_FIELDS(Record, field)                                                                           \
    struct Record {                                                                                                    \
        EntityRefActiveObject field;                                                                                   \
        static void Serialize(Record* value, kit::BitStream& stream) {                                                 \
            EntityRefActiveObject::Serialize(&value->field, stream);                                                   \
        }                                                                                                              \
    };
// NOLINTEND(bugprone-macro-parentheses)
SIM_ONE_OBJECT_FIELDS(Behavior_BombDefenderFields, collidingWithBomb)
SIM_ONE_OBJECT_FIELDS(Behavior_CarryingBombFields, bomb)
#undef SIM_ONE_OBJECT_FIELDS

struct Behavior_MineFields {
    /// Seconds flown so far; no value once landed.
    kit::NullableFP timeInFlight;
    static void Serialize(Behavior_MineFields* value, kit::BitStream& stream) { stream.Serialize(value->timeInFlight); }
};
static_assert(sizeof(Behavior_MineFields) == 12);

struct Behavior_CarrierResourceFields {
    std::uint8_t nextIdxToSpawn = 0;
    std::uint8_t _padding[3] = {};
    EntityRefActiveObject carried[4];
    static constexpr int carriedSize = 4;
    /// The byte, then the four places in order.
    static void Serialize(Behavior_CarrierResourceFields* value, kit::BitStream& stream) {
        stream.Serialize(value->nextIdxToSpawn);
        for (auto& place : value->carried) EntityRefActiveObject::Serialize(&place, stream);
    }
};
static_assert(sizeof(Behavior_CarrierResourceFields) == 36);

struct Behavior_SpawnObjectOnTimerFields {
    bool Spawned = false;
    std::uint8_t _padding[3] = {};
    kit::FP Timer;
    static void Serialize(Behavior_SpawnObjectOnTimerFields* value, kit::BitStream& stream) {
        stream.Serialize(value->Spawned);
        stream.Serialize(value->Timer);
    }
};
static_assert(sizeof(Behavior_SpawnObjectOnTimerFields) == 12);

/// A behaviour state whose one field is a countdown or a resource in FP.
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_ONE_FP_FIELDS(Record, field)                                                                               \
    struct Record {                                                                                                    \
        kit::FP field;                                                                                                 \
        static void Serialize(Record* value, kit::BitStream& stream) {                                                 \
            stream.Serialize(value->field);                                                                            \
        }                                                                                                              \
    };
// NOLINTEND(bugprone-macro-parentheses)
SIM_ONE_FP_FIELDS(Behavior_DestroyAfterFields, Lifetime)
SIM_ONE_FP_FIELDS(Behavior_CastAfterFields, remaining)
SIM_ONE_FP_FIELDS(Behavior_MaintainSpeedFields, initialSpeed)
SIM_ONE_FP_FIELDS(Behavior_FPResourceFields, remaining)
SIM_ONE_FP_FIELDS(Behavior_InvisibilityResourceFields, remaining)
SIM_ONE_FP_FIELDS(Behavior_TeleporterFields, timeSinceLastTeleport)
SIM_ONE_FP_FIELDS(Behavior_AddComponentTimerFields, timeRemaining)
#undef SIM_ONE_FP_FIELDS

struct Behavior_IfHealthBelowFields {
    EntityRef healthRef;
    static void Serialize(Behavior_IfHealthBelowFields* value, kit::BitStream& stream) {
        EntityRef::Serialize(&value->healthRef, stream);
    }
};
static_assert(sizeof(Behavior_IfHealthBelowFields) == 12);

/// The damage of a contact-damage behaviour and the objects it has hit already.
struct Behavior_DamageOnCollisionFields {
    kit::FP Damage;
    kit::FP multiplier;
    Object collided[16];
    static constexpr int collidedSize = 16;
    static void Serialize(Behavior_DamageOnCollisionFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_DamageOnCollisionFields) == 272);

enum class Hook_Direction : std::int32_t { PullCaster = 0, PullHooked = 1 };

struct Behavior_HookFields {
    EntityRefCharacter holder;
    bool isHooked = false;
    std::uint8_t _padding[3] = {};
    Object hooked;
    Hook_Direction direction{};
    kit::FP timeInFlight;
    kit::FP timeHooked;
    static void Serialize(Behavior_HookFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_HookFields) == 48);

struct Behavior_ReflectProjectilesFields {
    bool hasReflectedAnything = false;
    static void Serialize(Behavior_ReflectProjectilesFields* value, kit::BitStream& stream) {
        stream.Serialize(value->hasReflectedAnything);
    }
};
static_assert(sizeof(Behavior_ReflectProjectilesFields) == 1);

/// The push direction of a timed boost, of unit length or zero.
struct Behavior_BoostSelfFields {
    kit::FPVector2 dynamicDirection;
    static void Serialize(Behavior_BoostSelfFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_BoostSelfFields) == 16);

struct Behavior_BoostDirectionOfObjectFields {
    kit::FPVector2 dynamicDirection;
    /// The object whose facing the push follows.
    Object objectRef;
    static void Serialize(Behavior_BoostDirectionOfObjectFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_BoostDirectionOfObjectFields) == 32);

struct Behavior_BoostToCasterFromCollisionFields {
    kit::FPVector2 dynamicDirection;
    /// The hero who cast the object that started the boost.
    EntityRefCharacter caster;
    static void Serialize(Behavior_BoostToCasterFromCollisionFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_BoostToCasterFromCollisionFields) == 24);

struct Behavior_BoostToObjectFromCollisionFields {
    kit::FPVector2 dynamicDirection;
    /// Where the object that started the boost stood at the collision.
    kit::FPVector2 collidedObjectPosition;
    static void Serialize(Behavior_BoostToObjectFromCollisionFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_BoostToObjectFromCollisionFields) == 32);
struct Behavior_CasterLineOfSightOnlyFields {
    kit::FPVector2 rootPosition;
    static void Serialize(Behavior_CasterLineOfSightOnlyFields* value, kit::BitStream& stream) {
        stream.Serialize(value->rootPosition.X);
        stream.Serialize(value->rootPosition.Y);
    }
};
static_assert(sizeof(Behavior_CasterLineOfSightOnlyFields) == 16);
/// The parent's position at the caster hand-over.
struct Behavior_SavePositionFields {
    kit::FPVector2 position;
    static void Serialize(Behavior_SavePositionFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_SavePositionFields) == 16);

/// Where the parent stood and how it was turned relative to the caster at the hand-over.
struct Behavior_SetTransformFromCasterFields {
    kit::FPVector2 offset;
    kit::FP initialCasterRotation;
    kit::FP rotationOffset;
    static void Serialize(Behavior_SetTransformFromCasterFields* value, kit::BitStream& stream);
};
static_assert(sizeof(Behavior_SetTransformFromCasterFields) == 32);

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
