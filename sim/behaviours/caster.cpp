/*
 * Works out on whose behalf an effect is cast, and runs one-shot lists of such casts. Caster
 * stores the record handed to a spawned object, and FromObject later reads it back from there or
 * from a character's mind. Callback::Invoke takes one record per entry, casts the effect from the
 * parent's pose and then ends its slot. A per-thread list of running slots stops a callback from
 * re-entering itself, while Validate looks for such loops in the content beforehand.
 */
#include "sim/behaviours/caster.h"

#include "platform/kit/log.h"
#include "sim/behaviours/object_pose.h"
#include "sim/game/abilities/caster_effects.h"
#include "sim/state/entity_behaviors.h"

#include <boost/container/static_vector.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace sim {
namespace {

Behavior_Caster* FirstCaster(Entity* entity) {
    return Entity::FindState<Behavior_Caster>(entity);
}

/// The Callback slots whose casts are running, innermost last. Callbacks nest only as deep as content chains
/// them, so a fixed room keeps the first callback of a match from allocating.
using InvokingList = boost::container::static_vector<const Behavior*, 32>;
// Shared by all Callback templates on a thread, because a loop can run through several of them;
// each thread has its own list, so simulations on different threads do not block each other.
InvokingList& InvokingSlots() {
    static thread_local InvokingList slots;
    return slots;
}

/// Whether the effect, or one it casts in turn, fires a callback.
bool FiresACallback(const AbilityEffectData* effect, std::unordered_set<const AbilityEffectData*>& seen) {
    // An effect seen before answers false, which ends cycles in the content. That hides nothing,
    // since the search stops at the first effect that fires a callback.
    if (effect == nullptr || !seen.insert(effect).second) return false;
    if (dynamic_cast<const InvokeCallback*>(effect) != nullptr) return true;
    for (const AbilityEffectDataLink& link : effect->CastsInTurn()) {
        // A link without a GUID, a missing registry or an asset of another kind gives null, which
        // counts as firing nothing.
        const AbilityEffectData* next =
            link.Guid && kit::AssetRegistry::Active() != nullptr
                ? dynamic_cast<const AbilityEffectData*>(kit::AssetRegistry::Active()->ByGuid(*link.Guid))
                : nullptr;
        if (FiresACallback(next, seen)) return true;
    }
    return false;
}

} // namespace

void Callback::Validate() const {
    // One set serves all entries: an effect cleared for one entry need not be searched again for
    // the next.
    std::unordered_set<const AbilityEffectData*> seen;
    for (const Entry& entry : cast) {
        const AbilityEffectData* effect =
            entry.effect.Guid && kit::AssetRegistry::Active() != nullptr
                ? dynamic_cast<const AbilityEffectData*>(kit::AssetRegistry::Active()->ByGuid(*entry.effect.Guid))
                : nullptr;
        if (FiresACallback(effect, seen))
            throw std::invalid_argument(ClassName() + " '" + Guid() +
                                        "': cast fires a callback again and would invoke itself");
    }
}

void CastEffect(const AbilityEffectDataLink& effect, const Behavior_CasterFields& caster, kit::FPVector2 position,
                kit::FPVector2 direction) {
    AbilityEffectData* data = effect.Instance();
    if (data == nullptr) return;
    data->Cast(caster, kit::FP::Zero, position, direction, kit::FP::Zero);
}

Behavior_CasterFields Caster::FromObject(const Object& obj) {
    Behavior_CasterFields record{};
    if (obj.IsStatic() || !obj.IsDynamic()) return record;
    // Stored before the entity is looked up, so the record still names an object that has
    // vanished.
    record.character = obj.GetEntityRef();
    Entity* entity = obj.GetEntity();
    if (entity == nullptr) return record;
    // Tested before the Caster behaviour, so a character is judged by its own mind even if it also
    // carries a Caster.
    if (auto* character = CastTo<Character>(entity)) {
        record.mind = character->Fields.Mind;
        record.alignment = MindAlignment(character->Fields.Mind.Ptr());
        return record;
    }
    if (const Behavior_Caster* caster = FirstCaster(entity)) {
        record.mind = caster->Fields.mind;
        record.alignment = caster->Fields.alignment;
    }
    return record;
}

Behavior_CasterFields Caster::FromObject(const Object& obj, Where where) {
    const Behavior_CasterFields own = FromObject(obj);
    switch (where) {
    case Where::Here:
        return own;
    case Where::LookupCaster: {
        if (obj.IsStatic()) throw std::logic_error("LookupCaster does not work on " + obj.ToString());
        // An object without a Caster behaviour has no body to look up: it stands for itself.
        const Behavior_Caster* caster = FirstCaster(obj.GetEntity());
        if (caster == nullptr) return own;
        // A Caster that names nobody gives an empty record, unlike an object with no Caster, which
        // stands for itself.
        if (caster->Fields.character == EntityRef::None) return {};
        // Goes back one step only. If character A spawned P and P spawned Q, looking up from Q
        // gives P as the character, with the mind stored in P's Caster.
        return FromObject(Object::Dynamic(caster->Fields.character));
    }
    }
    throw std::logic_error("Unhandled Caster.Where: " + std::to_string(static_cast<std::int32_t>(where)));
}

void Caster::InitializeCaster(Behavior* slot, Behavior_Caster* state, Object parent, Behavior_CasterFields caster,
                              kit::FP chargeTime) {
    (void)slot, (void)parent, (void)chargeTime;
    if (state == nullptr) return;
    state->Fields = caster;
}

void Callback::Invoke(Behavior* slot, EntityRef state, Object parent) {
    (void)state;
    Invoke(slot, StateOf(slot), parent);
}

void Callback::Invoke(Behavior* slot, Behavior_Callback* state, Object parent) {
    (void)state;
    auto& invoking = InvokingSlots();
    // Compared by slot, not by template, so two slots of the same Callback may run inside one
    // another.
    if (std::find(invoking.begin(), invoking.end(), slot) != invoking.end()) {
        kit::Log::Error("Callback " + Guid() + " invoked itself; the inner invocation is refused");
        return;
    }
    // The list has a fixed room of 32, so a 33rd nested callback is refused here before push_back
    // could exceed it. A refused slot is not ended.
    if (invoking.size() == invoking.capacity()) {
        kit::Log::Error("Callback " + Guid() + " is nested too deep; the inner invocation is refused");
        return;
    }
    invoking.push_back(slot);
    try {
        for (const Entry& entry : cast) {
            // Record, position and facing are read afresh for each entry, so they reflect what
            // earlier casts did to the parent.
            const Behavior_CasterFields caster = Caster::FromObject(parent, entry.castTarget);
            CastEffect(entry.effect, caster, ObjectPosition(parent), ObjectForward(parent));
        }
    } catch (...) {
        // Without this a throwing cast would leave the slot listed, and each later invocation of
        // it on this thread would be refused as its own.
        invoking.pop_back();
        throw;
    }
    invoking.pop_back();
    // One of the casts may already have ended the slot.
    if (slot->active) slot->Destroy(false);
}

} // namespace sim
