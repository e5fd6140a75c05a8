/*
 * Decides whether two objects may touch by looking for a blocker between them on the layers of
 * `theseObjectsBlock`. Both filters first let through the contacts they do not apply to or cannot
 * measure, then guard the pair with `PairsUnderTest`, then cast the line. Every hit is judged by
 * `Blocks`, which runs the collision test for the blocker itself, so one query can lead back into
 * these filters before it has an answer.
 */
#include "sim/behaviours/line_of_sight.h"

#include "sim/state/entity_behaviors.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sim {
namespace {

Object HitObject(const kit::QueryHit& hit) {
    if (hit.Collider.IsStatic) return Object::Static(hit.Collider.Index);
    return Object::Dynamic(static_cast<Entity*>(hit.Collider.Header)->EntityRef());
}

kit::Transform2D* TransformOf(const Object& object) {
    Entity* entity = object.GetEntity();
    return entity != nullptr ? Entity::GetTransform2D(entity) : nullptr;
}

/// The pairs whose line is being tested. Testing a blocker runs the full collision test again, which may test a
/// line of the blocker's own; a pair met again while its test runs answers "no block", so that blockers which
/// test each other cannot recurse without end.
class PairsUnderTest {
public:
    PairsUnderTest(const Object& parent, const Object& collided) : entry_(parent, collided) {
        auto& pairs = Pairs();
        // The search comes before the push, so an entry is only matched by an outer test. Pairs
        // are ordered: (A, B) and (B, A) are two entries.
        again_ = std::find(pairs.begin(), pairs.end(), entry_) != pairs.end();
        if (!again_) pairs.push_back(entry_);
    }
    ~PairsUnderTest() {
        // Guards end in reverse order of their creation, so the last entry is this guard's own. A
        // repeated pair pushed nothing and must not pop the outer guard's entry.
        if (!again_) Pairs().pop_back();
    }
    PairsUnderTest(const PairsUnderTest&) = delete;
    PairsUnderTest& operator=(const PairsUnderTest&) = delete;
    [[nodiscard]] bool Again() const { return again_; }

private:
    static std::vector<std::pair<Object, Object>>& Pairs() {
        static thread_local std::vector<std::pair<Object, Object>> pairs;
        return pairs;
    }
    std::pair<Object, Object> entry_;
    bool again_ = false;
};

} // namespace

bool LineOfSightSettings::Blocks(const Object& hit, const Object& parent, const Object& collided) const {
    // The segment runs from the parent's side to the collided entity, and either end may show up
    // among the hits; neither may hide the contact it belongs to.
    if (hit == parent || hit == collided) return false;
    if (!includeTriggers && hit.IsTrigger()) return false;
    // Both sides must accept the contact: something the parent passes through does not hide
    // anything from it. These calls can re-enter `CollidesWith`.
    return parent.CollidesWith(hit) && hit.CollidesWith(parent);
}

bool LineOfSightSettings::LineBlocked(kit::FPVector2 from, kit::FPVector2 to, const Object& parent,
                                      const Object& collided) const {
    const auto mask = static_cast<std::uint32_t>(theseObjectsBlock.Mask());
    const kit::HitList hits = Frame::Current->Scene()->LineCastAll(from, to, mask);
    for (const kit::QueryHit& hit : hits)
        if (Blocks(HitObject(hit), parent, collided)) return true;
    return false;
}

bool ObjectLineOfSightOnly::CollidesWith(Object parent, Object collided) {
    if (!collided.IsDynamic() || !onlyFor.Includes(parent, collided.GetEntity())) return true;
    const kit::Transform2D* from = TransformOf(parent);
    const kit::Transform2D* to = TransformOf(collided);
    if (from == nullptr || to == nullptr || Frame::Current->Scene() == nullptr) return true;
    const PairsUnderTest guard(parent, collided);
    if (guard.Again()) return true;
    const auto mask = static_cast<std::uint32_t>(theseObjectsBlock.Mask());
    {
        // A circle of radius 0.01 stands in for the centre point. A blocker found here settles the
        // answer before the line is cast.
        const kit::HitList inside =
            Frame::Current->Scene()->OverlapCircle(from->Position, kit::FP(1) / kit::FP(100), mask);
        for (const kit::QueryHit& hit : inside)
            if (Blocks(HitObject(hit), parent, collided)) return false;
    }
    return !LineBlocked(from->Position, to->Position, parent, collided);
}

bool CasterLineOfSightOnly::CollidesWith(Object parent, Object collided) {
    Entity* self = parent.GetEntity();
    const Behavior_Caster* caster = self != nullptr ? Entity::FindState<Behavior_Caster>(self) : nullptr;
    if (caster == nullptr || !collided.IsDynamic() || !onlyFor.Includes(parent, collided.GetEntity())) return true;
    auto* state = Entity::FindState<Behavior_CasterLineOfSightOnly>(self);
    const kit::Transform2D* to = TransformOf(collided);
    if (state == nullptr || to == nullptr || Frame::Current->Scene() == nullptr) return true;
    // Refreshed while the character has a transform; afterwards the stored value stays as the
    // line's start.
    if (const kit::Transform2D* root = TransformOf(Object::Dynamic(caster->Fields.character)))
        state->Fields.rootPosition = root->Position;
    const PairsUnderTest guard(parent, collided);
    if (guard.Again()) return true;
    return !LineBlocked(state->Fields.rootPosition, to->Position, parent, collided);
}

} // namespace sim
