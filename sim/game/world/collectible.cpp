/*
 * Lets a character friendly to the owner's side pick up a collectible: the collision runs the
 * template's OnCollected, which for an effect powerup adds a fresh copy of its effect.
 */
#include "sim/game/world/collectible.h"

#include "sim/game/characters/character.h"
#include "sim/game/characters/mind_access.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/frame.h"

namespace sim {

void CharacterEffectPowerup::OnCollected(sim::Character* character) {
    if (BehaviorTemplate* behaviour = LinkedAsset(effect))
        CharacterOps::AddEffect(character, behaviour, Entity::BehaviorIfAlreadyExists::AddNewCopy);
}

void CollectibleOps::Collision(Collectible* collectible, const Object& collided) {
    auto* character = CastTo<sim::Character>(collided.GetEntity());
    if (character == nullptr) return;
    if (!MindAccess::IsFriendly(MindAccess::AlignmentOf(character->Fields.Mind),
                                MindAccess::AlignmentOf(collectible->Fields.Owner)))
        return;
    // The collectible is destroyed after this call even when its template resolves to no asset and
    // so gives nothing.
    if (CollectibleData* data = ReferencedAsset(collectible->Fields.Template)) data->OnCollected(character);
    Frame::Current->DestroyCollectible(collectible);
}

} // namespace sim
