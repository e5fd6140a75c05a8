#pragma once

/// The one table of entity kinds. Everything per kind (the enumeration, the slot records, the entity block, the
/// typed references, the frame's create/get/destroy families, the kind signals and the behaviour bindings) is
/// expanded from it, so a kind is added or changed in exactly one line.
///
/// X(Kind, id, capacity, slot bytes, members): the members are a preprocessor sequence in slot order, always
/// starting with the header `(Entity)` and ending with `(Fields)`. The slot bytes are checked against the layout
/// that the compiler derives, so a change of a fields record that moves the block fails to build.
#define SIM_ENTITY_KINDS(X)                                                                                            \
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
    X(MindVariable, 11, 8, 28, (Entity)(Fields))                                                                       \
    X(Behavior_AddBehaviorOnCollision, 12, 100, 24, (Entity)(BehaviorComponent)(Fields))                               \
    X(Behavior_Bomb, 13, 2, 32, (Entity)(BehaviorComponent)(Fields))                                                   \
    X(Behavior_BombAttacker, 14, 16, 24, (Entity)(BehaviorComponent)(Fields))                                          \
    X(Behavior_BombDefender, 15, 16, 28, (Entity)(BehaviorComponent)(Fields))                                          \
    X(Behavior_BombSite, 16, 8, 24, (Entity)(BehaviorComponent)(Fields))                                               \
    X(Behavior_BoostSelf, 17, 16, 76, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))                \
    X(Behavior_BoostDirectionOfObject, 18, 32, 92, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))   \
    X(Behavior_BoostToCaster, 19, 32, 24, (Entity)(BehaviorComponent)(Fields))                                         \
    X(Behavior_BoostToCasterFromCollision, 20, 32, 84,                                                                 \
      (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))                                                \
    X(Behavior_BoostToObjectFromCollision, 21, 32, 92,                                                                 \
      (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))                                                \
    X(Behavior_Callback, 22, 16, 24, (Entity)(BehaviorComponent)(Fields))                                              \
    X(Behavior_Carried, 23, 64, 24, (Entity)(BehaviorComponent)(Fields))                                               \
    X(Behavior_CastAfter, 24, 64, 28, (Entity)(BehaviorComponent)(Fields))                                             \
    X(Behavior_Caster, 25, 64, 52, (Entity)(BehaviorComponent)(Fields))                                                \
    X(Behavior_CasterCollisionOverrides, 26, 32, 24, (Entity)(BehaviorComponent)(Fields))                              \
    X(Behavior_IgnoreCollisionWithLayer, 27, 16, 24, (Entity)(BehaviorComponent)(Fields))                              \
    X(Behavior_CasterLineOfSightOnly, 28, 32, 36, (Entity)(BehaviorComponent)(Fields))                                 \
    X(Behavior_CastOnCollision, 29, 32, 24, (Entity)(BehaviorComponent)(Fields))                                       \
    X(Behavior_ChangeInvisibilityOverTime, 30, 16, 24, (Entity)(BehaviorComponent)(Fields))                            \
    X(Behavior_ChangeRadius, 31, 4, 24, (Entity)(BehaviorComponent)(Fields))                                           \
    X(Behavior_CharacterTeamCollisionOverrides, 32, 32, 24, (Entity)(BehaviorComponent)(Fields))                       \
    X(Behavior_DirectionCollisionOverrides, 33, 32, 24, (Entity)(BehaviorComponent)(Fields))                           \
    X(Behavior_DestroyBehaviors, 34, 16, 24, (Entity)(BehaviorComponent)(Fields))                                      \
    X(Behavior_DestroyIfCasterDies, 35, 32, 24, (Entity)(BehaviorComponent)(Fields))                                   \
    X(Behavior_DestroyOnCollision, 36, 32, 24, (Entity)(BehaviorComponent)(Fields))                                    \
    X(Behavior_EntityFilterCollisionOverrides, 37, 32, 24, (Entity)(BehaviorComponent)(Fields))                        \
    X(Behavior_DoNothing, 38, 32, 36, (Entity)(BehaviorComponent)(Duration)(Fields))                                   \
    X(Behavior_HasComponentCollisionOverrides, 39, 64, 24, (Entity)(BehaviorComponent)(Fields))                        \
    X(Behavior_Health, 40, 64, 72, (Entity)(BehaviorComponent)(View)(Transform2D)(Fields))                             \
    X(Behavior_IfHealthBelow, 41, 4, 32, (Entity)(BehaviorComponent)(Fields))                                          \
    X(Behavior_HideCharacters, 42, 250, 152, (Entity)(BehaviorComponent)(Fields))                                      \
    X(Behavior_Hide, 43, 16, 24, (Entity)(BehaviorComponent)(Fields))                                                  \
    X(Behavior_Invisible, 44, 16, 24, (Entity)(BehaviorComponent)(Fields))                                             \
    X(Behavior_InvisibilityResource, 45, 16, 28, (Entity)(BehaviorComponent)(Fields))                                  \
    X(Behavior_CarryingBomb, 46, 1, 68, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))              \
    X(Behavior_FaceMovementDirection, 47, 32, 24, (Entity)(BehaviorComponent)(Fields))                                 \
    X(Behavior_HeatSeek, 48, 32, 24, (Entity)(BehaviorComponent)(Fields))                                              \
    X(Behavior_KeepObjectSpawned, 49, 32, 28, (Entity)(BehaviorComponent)(Fields))                                     \
    X(Behavior_MakeChild, 50, 64, 24, (Entity)(BehaviorComponent)(Fields))                                             \
    X(Behavior_MaintainSpeed, 51, 32, 28, (Entity)(BehaviorComponent)(Fields))                                         \
    X(Behavior_ObjectCasterTeamCollisionOverrides, 52, 32, 24, (Entity)(BehaviorComponent)(Fields))                    \
    X(Behavior_PowerupStack, 53, 16, 24, (Entity)(BehaviorComponent)(Fields))                                          \
    X(Behavior_ResourceChangeInstant, 54, 16, 24, (Entity)(BehaviorComponent)(Fields))                                 \
    X(Behavior_FPResource, 55, 16, 28, (Entity)(BehaviorComponent)(Fields))                                            \
    X(Behavior_TrackerResource, 56, 16, 44, (Entity)(BehaviorComponent)(Fields))                                       \
    X(Behavior_DamageTakenModifier, 57, 32, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))      \
    X(Behavior_ThisCharacterCantHide, 58, 32, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))    \
    X(Behavior_ThisCharacterDamageDealtModifier, 59, 16, 64,                                                           \
      (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))                                                \
    X(Behavior_FPResourceTakesDamage, 60, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))    \
    X(Behavior_DamageOnCollision, 61, 32, 292, (Entity)(BehaviorComponent)(Fields))                                    \
    X(Behavior_TakesDamageOverTime, 62, 32, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))      \
    X(Behavior_DestroyAfter, 63, 32, 28, (Entity)(BehaviorComponent)(Fields))                                          \
    X(Behavior_SavePosition, 64, 32, 36, (Entity)(BehaviorComponent)(Fields))                                          \
    X(Behavior_DisableInput, 65, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))             \
    X(Behavior_MaxSpeed, 66, 32, 24, (Entity)(BehaviorComponent)(Fields))                                              \
    X(Behavior_Mine, 67, 32, 32, (Entity)(BehaviorComponent)(Fields))                                                  \
    X(Behavior_CarrierResource, 68, 16, 56, (Entity)(BehaviorComponent)(Fields))                                       \
    X(Behavior_ThisCharacterCantTeleport, 69, 16, 64,                                                                  \
      (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))                                                \
    X(Behavior_LoseFPResourceOverTime, 70, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))   \
    X(Behavior_Hook, 71, 16, 68, (Entity)(BehaviorComponent)(Fields))                                                  \
    X(Behavior_IgnoreCollisions, 72, 32, 24, (Entity)(BehaviorComponent)(Fields))                                      \
    X(Behavior_OnDeath, 73, 32, 24, (Entity)(BehaviorComponent)(Fields))                                               \
    X(Behavior_FPResourceRegenModifier, 74, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))  \
    X(Behavior_ObjectLineOfSightOnly, 75, 32, 24, (Entity)(BehaviorComponent)(Fields))                                 \
    X(Behavior_ThisCharacterHasMoveSpeedModifier, 76, 16, 64,                                                          \
      (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))                                                \
    X(Behavior_ReflectProjectiles, 77, 16, 24, (Entity)(BehaviorComponent)(Fields))                                    \
    X(Behavior_Reflectable, 78, 64, 24, (Entity)(BehaviorComponent)(Fields))                                           \
    X(Behavior_SetTransformFromCaster, 79, 64, 52, (Entity)(BehaviorComponent)(Fields))                                \
    X(Behavior_SpawnObjectOnCollision, 80, 32, 24, (Entity)(BehaviorComponent)(Fields))                                \
    X(Behavior_SpawnObjectOnTimer, 81, 32, 32, (Entity)(BehaviorComponent)(Fields))                                    \
    X(Behavior_SetSpeedFromChargeTime, 82, 32, 24, (Entity)(BehaviorComponent)(Fields))                                \
    X(Behavior_TakeDamage, 83, 32, 24, (Entity)(BehaviorComponent)(Fields))                                            \
    X(Behavior_Teleporter, 84, 16, 28, (Entity)(BehaviorComponent)(Fields))                                            \
    X(Behavior_AddComponentTimer, 85, 16, 28, (Entity)(BehaviorComponent)(Fields))                                     \
    X(Behavior_AddViewObject, 86, 32, 52, (Entity)(BehaviorComponent)(Transform2D)(View)(Fields))                      \
    X(Behavior_Track, 87, 16, 24, (Entity)(BehaviorComponent)(Fields))                                                 \
    X(Behavior_Tracked, 88, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(Duration)(View)(Fields))                  \
    X(Behavior_TrackerRecall, 89, 16, 64, (Entity)(BehaviorComponent)(Transform2D)(View)(Duration)(Fields))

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
#define SIM_REFERENCE_DESTROY_KINDS(X)                                                                                 \
    X(ActiveObject)                                                                                                    \
    X(AuxiliaryCollider) X(Character) X(Collectible) X(ResurrectionPoint) X(ObjectVariable) X(MindVariable)
