/*
 * Holds lists of entity kinds as macros that emit nothing until another header passes a row macro
 * as X; `SIM_KIND_ENUM` in entity_ref.h, for instance, turns rows into enumerators. World kinds
 * use ids 1 to 11 and behaviour states 12 to 89, without gaps or repeats. `IsKind` tests against
 * `EntityKindCount`, a separate constant that has to equal the highest id. Ids also go into
 * serialized references and seed the typed reference hashes (`Character`, id 3, takes the 14th
 * prime, 43), so renumbering a row changes both. The smaller lists below select kinds by name,
 * which must match a row's name exactly.
 */
#pragma once

/// The one table of entity kinds, in two parts: the world's kinds, and the behaviours' state kinds. Everything per
/// kind (the enumeration, the slot records, the entity block, the typed references, the frame's create/get/destroy
/// families, the kind signals, the behaviour bindings and the content classes of behaviours) is expanded from it, so
/// a kind is added or changed in exactly one line.
///
/// The expansions of a row take the table they expand: the references (`SIM_DECLARE_KIND_REFERENCES`), the slot
/// records and their writers (`SIM_DECLARE_KINDS`, `SIM_DEFINE_KIND_SERIALIZERS`), an entity block of the table's
/// kinds (`SIM_DECLARE_ENTITY_BLOCK`) with its slot operations, a behaviour's base (`SIM_BEHAVIOR_BASE`, given the
/// store that holds the block) and its content class (`SIM_ADD_BEHAVIOR_CLASS`). The frame's table is expanded by
/// them once; a table of other rows gets the same from them, in a block of its own.
///
/// X(Kind, id, capacity, slot bytes, members): the members are a preprocessor sequence in slot order, always
/// starting with the header `(Entity)` and ending with `(Fields)`. The slot bytes are checked against the layout
/// that the compiler derives, so a change of a fields record that moves the block fails to build.
#define SIM_OBJECT_KINDS(X)                                                                                            \
    X(ActiveObject, 1, 64, 512, (Entity)(View)(Transform2D)(DynamicBody)(Fields))                                      \
    X(AuxiliaryCollider, 2, 64, 212, (Entity)(Transform2D)(DynamicBody)(Fields))                                       \
    X(Character, 3, 16, 2008, (Entity)(Transform2D)(DynamicBody)(View)(Fields))                                        \
    X(Collectible, 4, 16, 196, (Entity)(Transform2D)(DynamicBody)(View)(Fields))                                       \
    X(SingleplayerObjectiveEntity, 5, 8, 28, (Entity)(Fields))                                                         \
    X(SingleplayerFailureConditionEntity, 6, 8, 28, (Entity)(Fields))                                                  \
    X(ImpendingSpawn, 7, 16, 76, (Entity)(Transform2D)(View)(Fields))                                                  \
    X(Mind, 8, 16, 480, (Entity)(Fields))                                                                              \
    X(ResurrectionPoint, 9, 16, 276, (Entity)(Transform2D)(View)(DynamicBody)(Fields))                                 \
    X(ObjectVariable, 10, 8, 36, (Entity)(Fields))                                                                     \
    X(MindVariable, 11, 8, 28, (Entity)(Fields))

/// X(Behaviour, id, capacity, slot bytes, members, requirements...): the behaviour classes that keep state, each
/// with its state kind `Behavior_<Behaviour>` (whose members start with `(Entity)(BehaviorComponent)`) and the
/// checks on the parent that attaching makes, in checking order. The class `Behaviour` derives from
/// `BehaviourBase` and is the content class of that name.
#define SIM_BEHAVIOR_KINDS(X)                                                                                          \
    X(AddBehaviorOnCollision, 12, 100, 24, (Entity)(BehaviorComponent)(Fields))                                        \
    X(Bomb, 13, 2, 32, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasTransform2D)                       \
    X(BombAttacker, 14, 16, 24, (Entity)(BehaviorComponent)(Fields))                                                   \
    X(BombDefender, 15, 16, 28, (Entity)(BehaviorComponent)(Fields))                                                   \
    X(BombSite, 16, 8, 24, (Entity)(BehaviorComponent)(Fields))                                                        \
    X(BoostSelf, 17, 16, 76, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields), DynamicParent,          \
      ParentHasTransform2D, ParentHasDynamicBody)                                                                      \
    X(BoostDirectionOfObject, 18, 32, 92, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields),            \
      DynamicParent, ParentHasTransform2D, ParentHasDynamicBody)                                                       \
    X(BoostToCaster, 19, 32, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasTransform2D,             \
      ParentHasDynamicBody, ParentHasCaster)                                                                           \
    X(BoostToCasterFromCollision, 20, 32, 84, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields),        \
      DynamicParent, ParentHasTransform2D, ParentHasDynamicBody)                                                       \
    X(BoostToObjectFromCollision, 21, 32, 92, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields),        \
      DynamicParent, ParentHasTransform2D, ParentHasDynamicBody)                                                       \
    X(Callback, 22, 16, 24, (Entity)(BehaviorComponent)(Fields))                                                       \
    X(Carried, 23, 64, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasCaster)                        \
    X(CastAfter, 24, 64, 28, (Entity)(BehaviorComponent)(Fields))                                                      \
    X(Caster, 25, 64, 52, (Entity)(BehaviorComponent)(Fields))                                                         \
    X(CasterCollisionOverrides, 26, 32, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasCaster)       \
    X(IgnoreCollisionWithLayer, 27, 16, 24, (Entity)(BehaviorComponent)(Fields))                                       \
    X(CasterLineOfSightOnly, 28, 32, 36, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasCaster,          \
      ParentHasTransform2D, ParentHasDynamicBody)                                                                      \
    X(CastOnCollision, 29, 32, 24, (Entity)(BehaviorComponent)(Fields))                                                \
    X(ChangeInvisibilityOverTime, 30, 16, 24, (Entity)(BehaviorComponent)(Fields))                                     \
    X(ChangeRadius, 31, 4, 24, (Entity)(BehaviorComponent)(Fields))                                                    \
    X(CharacterTeamCollisionOverrides, 32, 32, 24, (Entity)(BehaviorComponent)(Fields))                                \
    X(DirectionCollisionOverrides, 33, 32, 24, (Entity)(BehaviorComponent)(Fields))                                    \
    X(DestroyBehaviors, 34, 16, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent)                                \
    X(DestroyIfCasterDies, 35, 32, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasCaster)            \
    X(DestroyOnCollision, 36, 32, 24, (Entity)(BehaviorComponent)(Fields))                                             \
    X(EntityFilterCollisionOverrides, 37, 32, 24, (Entity)(BehaviorComponent)(Fields), ParentHasDynamicBody)           \
    X(DoNothing, 38, 32, 36, (Entity)(BehaviorComponent)(Duration)(Fields))                                            \
    X(HasComponentCollisionOverrides, 39, 64, 24, (Entity)(BehaviorComponent)(Fields))                                 \
    X(Health, 40, 64, 72, (Entity)(BehaviorComponent)(View)(Transform2D)(Fields), DynamicParent, ParentHasTransform2D) \
    X(IfHealthBelow, 41, 4, 32, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasTransform2D,              \
      ParentHasHealth)                                                                                                 \
    X(HideCharacters, 42, 250, 152, (Entity)(BehaviorComponent)(Fields))                                               \
    X(Hide, 43, 16, 24, (Entity)(BehaviorComponent)(Fields))                                                           \
    X(Invisible, 44, 16, 24, (Entity)(BehaviorComponent)(Fields))                                                      \
    X(InvisibilityResource, 45, 16, 28, (Entity)(BehaviorComponent)(Fields), DynamicParent)                            \
    X(CarryingBomb, 46, 1, 68, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))                       \
    X(FaceMovementDirection, 47, 32, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasTransform2D,     \
      ParentHasDynamicBody)                                                                                            \
    X(HeatSeek, 48, 32, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasTransform2D,                  \
      ParentHasDynamicBody, ParentHasCaster)                                                                           \
    X(KeepObjectSpawned, 49, 32, 28, (Entity)(BehaviorComponent)(Fields))                                              \
    X(MakeChild, 50, 64, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasTransform2D,                 \
      ParentHasCaster)                                                                                                 \
    X(MaintainSpeed, 51, 32, 28, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasTransform2D,             \
      ParentHasDynamicBody)                                                                                            \
    X(ObjectCasterTeamCollisionOverrides, 52, 32, 24, (Entity)(BehaviorComponent)(Fields))                             \
    X(PowerupStack, 53, 16, 24, (Entity)(BehaviorComponent)(Fields), ParentHasHealth)                                  \
    X(ResourceChangeInstant, 54, 16, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasFPResource)      \
    X(FPResource, 55, 16, 28, (Entity)(BehaviorComponent)(Fields), DynamicParent)                                      \
    X(TrackerResource, 56, 16, 44, (Entity)(BehaviorComponent)(Fields))                                                \
    X(DamageTakenModifier, 57, 32, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields),               \
      ParentHasHealth)                                                                                                 \
    X(ThisCharacterCantHide, 58, 32, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields),             \
      AttachedToCharacter)                                                                                             \
    X(ThisCharacterDamageDealtModifier, 59, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields),  \
      AttachedToCharacter)                                                                                             \
    X(FPResourceTakesDamage, 60, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields),             \
      DynamicParent, ParentHasFPResource)                                                                              \
    X(DamageOnCollision, 61, 32, 292, (Entity)(BehaviorComponent)(Fields))                                             \
    X(TakesDamageOverTime, 62, 32, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields),               \
      ParentHasHealth)                                                                                                 \
    X(DestroyAfter, 63, 32, 28, (Entity)(BehaviorComponent)(Fields), DynamicParent)                                    \
    X(SavePosition, 64, 32, 36, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasDynamicBody)              \
    X(DisableInput, 65, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields), AttachedToCharacter) \
    X(MaxSpeed, 66, 32, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasDynamicBody)                  \
    X(Mine, 67, 32, 32, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasDynamicBody)                      \
    X(CarrierResource, 68, 16, 56, (Entity)(BehaviorComponent)(Fields))                                                \
    X(ThisCharacterCantTeleport, 69, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))         \
    X(LoseFPResourceOverTime, 70, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields),            \
      DynamicParent, ParentHasFPResource)                                                                              \
    X(Hook, 71, 16, 68, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasTransform2D,                      \
      ParentHasDynamicBody)                                                                                            \
    X(IgnoreCollisions, 72, 32, 24, (Entity)(BehaviorComponent)(Fields))                                               \
    X(OnDeath, 73, 32, 24, (Entity)(BehaviorComponent)(Fields))                                                        \
    X(FPResourceRegenModifier, 74, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields),           \
      DynamicParent, ParentHasFPResource)                                                                              \
    X(ObjectLineOfSightOnly, 75, 32, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasTransform2D,     \
      ParentHasDynamicBody)                                                                                            \
    X(ThisCharacterHasMoveSpeedModifier, 76, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields)) \
    X(ReflectProjectiles, 77, 16, 24, (Entity)(BehaviorComponent)(Fields))                                             \
    X(Reflectable, 78, 64, 24, (Entity)(BehaviorComponent)(Fields))                                                    \
    X(SetTransformFromCaster, 79, 64, 52, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasTransform2D,    \
      ParentHasCaster)                                                                                                 \
    X(SpawnObjectOnCollision, 80, 32, 24, (Entity)(BehaviorComponent)(Fields))                                         \
    X(SpawnObjectOnTimer, 81, 32, 32, (Entity)(BehaviorComponent)(Fields))                                             \
    X(SetSpeedFromChargeTime, 82, 32, 24, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasDynamicBody)    \
    X(TakeDamage, 83, 32, 24, (Entity)(BehaviorComponent)(Fields))                                                     \
    X(Teleporter, 84, 16, 28, (Entity)(BehaviorComponent)(Fields), StaticParent)                                       \
    X(AddComponentTimer, 85, 16, 28, (Entity)(BehaviorComponent)(Fields))                                              \
    X(AddViewObject, 86, 32, 52, (Entity)(BehaviorComponent)(Transform2D)(View)(Fields))                               \
    X(Track, 87, 16, 24, (Entity)(BehaviorComponent)(Fields))                                                          \
    X(Tracked, 88, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(Duration)(View)(Fields))                           \
    X(TrackerRecall, 89, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields), DynamicParent,      \
      ParentHasTransform2D, ParentHasDynamicBody)

/// Every kind in kind order, the behaviours' rows as X(Behavior_<Behaviour>, id, capacity, slot bytes, members).
#define SIM_ENTITY_KINDS(X) SIM_OBJECT_KINDS(X) SIM_BEHAVIOR_STATE_KINDS(SIM_BEHAVIOR_KINDS, X)
/// The state kinds of a table of behaviour rows, as kind rows. A behaviour row becomes a parenthesised argument
/// list, and the outer expansion applies X to it.
#define SIM_BEHAVIOR_STATE_KINDS(TABLE, X) SIM_KINDS_EXPAND(TABLE(X SIM_BEHAVIOR_AS_KIND))
// Forces the second scan that the state kinds depend on. In the first scan a row reads
// `SIM_KIND_ENUM SIM_BEHAVIOR_AS_KIND(...)`: the first name is not yet followed by a parenthesis,
// so the preprocessor leaves it alone and expands only the second into a parenthesised list.
// Passing that result through `__VA_ARGS__` has it scanned again, and now the name stands directly
// before its arguments and is called. Without this step the rows would stay as bare names followed
// by lists, and no enumerators or records would come out of them.
#define SIM_KINDS_EXPAND(...) __VA_ARGS__
// Reduces a behaviour row to the five arguments of a kind row: the name gets its prefix and the
// trailing parent requirements fall into the ellipsis and are dropped. `X(Bomb, 13, 2, 32,
// (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasTransform2D)` becomes
// `(Behavior_Bomb, 13, 2, 32, (Entity)(BehaviorComponent)(Fields))`, from which the enumeration
// makes `Behavior_Bomb = 13,`. A row without requirements, such as `Callback`, leaves the ellipsis
// empty. The outer parentheses must stay, since they become the call's argument list in the second
// scan. The members count as one argument because the sequence has no commas between its parts.
#define SIM_BEHAVIOR_AS_KIND(Name, id, capacity, bytes, members, ...) (Behavior_##Name, id, capacity, bytes, members)

/// The kinds that can be walked with an iterator: X(Kind, plural used in `GetAll<plural>`).
#define SIM_ITERABLE_KINDS(X)                                                                                          \
    X(ActiveObject, ActiveObjects)                                                                                     \
    X(AuxiliaryCollider, AuxiliaryColliders)                                                                           \
    X(Character, Characters)                                                                                           \
    X(Collectible, Collectibles)                                                                                       \
    X(SingleplayerObjectiveEntity, SingleplayerObjectiveEntities)                                                      \
    X(SingleplayerFailureConditionEntity, SingleplayerFailureConditionEntities)                                        \
    X(ImpendingSpawn, ImpendingSpawns)                                                                                 \
    X(Mind, Minds)                                                                                                     \
    X(ResurrectionPoint, ResurrectionPoints)                                                                           \
    X(ObjectVariable, ObjectVariables)                                                                                 \
    X(MindVariable, MindVariables)                                                                                     \
    X(Behavior_HideCharacters, Behavior_HideCharacters)

/// The kinds whose create has a variant that throws on a full table.
#define SIM_NULL_CHECKED_KINDS(X)                                                                                      \
    X(Character) X(Mind) X(ActiveObject) X(ImpendingSpawn) X(ResurrectionPoint) X(AuxiliaryCollider)

/// The kinds with a typed destroy by pointer, and those with a typed destroy by reference.
#define SIM_POINTER_DESTROY_KINDS(X)                                                                                   \
    X(ActiveObject) X(Character) X(Collectible) X(ImpendingSpawn) X(ResurrectionPoint) X(Behavior_PowerupStack)
// Kept apart from the pointer list because the two sets differ. `ActiveObject`, `Character`,
// `Collectible` and `ResurrectionPoint` are in both; `ImpendingSpawn` and `Behavior_PowerupStack`
// are in the pointer list only; `AuxiliaryCollider`, `ObjectVariable` and `MindVariable` are here
// only. `Mind` and the two singleplayer kinds are in neither. X takes just the kind's name, so a
// macro written for the five-argument rows above cannot be passed to this list. A kind that should
// have both forms has to be entered in both lists.
#define SIM_REFERENCE_DESTROY_KINDS(X)                                                                                 \
    X(ActiveObject)                                                                                                    \
    X(AuxiliaryCollider) X(Character) X(Collectible) X(ResurrectionPoint) X(ObjectVariable) X(MindVariable)
