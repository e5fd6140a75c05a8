#pragma once

#include "platform/kit/assets/asset.h"
#include "sim/state/asset_ref.h"
#include "sim/state/collision.h"
#include "sim/state/entity_ref.h"
#include "sim/state/object.h"

#include <boost/describe.hpp>

#include <array>
#include <atomic>
#include <cstdint>

namespace sim {

struct Behavior;
struct Behavior_CasterFields;
struct Entity;

/// The asset base of every behaviour: stateless, shared by every slot that uses it. The hooks receive the slot in
/// frame memory and the owner as an `Object`; per-use data lives in the slot's state entity.
class BehaviorTemplate : public kit::Asset {
public:
    using kit::Asset::Asset;

    /// Whether contacts of this behaviour need the first-contact flag.
    [[nodiscard]] virtual bool DoExtraChecksForCollisionEnter() const { return false; }
    virtual void BeforeFrame(Behavior* slot) { (void)slot; }
    /// Checks the behaviour's requirements and creates its state entity.
    virtual void Initialize(Behavior* slot, Object parent) = 0;
    virtual void Reset(Behavior* slot, Object parent) { (void)slot, (void)parent; }
    virtual void InitializeCaster(Behavior* slot, Object parent, Behavior_CasterFields caster, kit::FP chargeTime);
    virtual void InitializeFromCollision(Behavior* slot, Object parent, Object collided) {
        (void)slot, (void)parent, (void)collided;
    }
    virtual void Update(Behavior* slot, Object parent) { (void)slot, (void)parent; }
    virtual void Collision(Behavior* slot, Object parent, Object collided, IsFirstCollisionFrame firstCollisionFrame,
                           bool isTrigger) {
        (void)slot, (void)parent, (void)collided, (void)firstCollisionFrame, (void)isTrigger;
    }
    /// Called while the dying state entity is still live and intact.
    virtual void OnDestroy(Entity* entity) { (void)entity; }

    /// The template as H (a hook interface or a behaviour class), or null. The answer is worked out once per
    /// template and type: the tick asks every slot of every character for its hooks, and a cast across the class
    /// tree costs far more than the hook it finds.
    template <class H>
    [[nodiscard]] H* As() {
        const int index = CastIndex<H>();
        if (index >= CastCacheSize) return dynamic_cast<H*>(this);
        std::uintptr_t known = casts_[static_cast<std::size_t>(index)].load(std::memory_order_relaxed);
        if (known == 0) {
            H* cast = dynamic_cast<H*>(this);
            known = cast != nullptr ? reinterpret_cast<std::uintptr_t>(cast) : NotA;
            casts_[static_cast<std::size_t>(index)].store(known, std::memory_order_relaxed);
        }
        return known == NotA ? nullptr : reinterpret_cast<H*>(known); // NOLINT(performance-no-int-to-ptr)
    }
    template <class H>
    [[nodiscard]] const H* As() const {
        return const_cast<BehaviorTemplate*>(this)->As<H>();
    }

private:
    static constexpr int CastCacheSize = 24;
    /// Marks a type that the template is not; object addresses are aligned, so never 1.
    static constexpr std::uintptr_t NotA = 1;
    /// A new slot of the cast cache for each type asked about, in the order first asked.
    static int NextCastIndex();
    template <class H>
    static int CastIndex() {
        static const int index = NextCastIndex();
        return index;
    }
    /// Per type: 0 while unknown, `NotA`, or the address of the template as that type.
    mutable std::array<std::atomic<std::uintptr_t>, CastCacheSize> casts_{};
};

BOOST_DESCRIBE_STRUCT(BehaviorTemplate, (), ())

/// Implemented by the templates that may veto their owner's contacts.
class CollisionOverrides {
public:
    virtual ~CollisionOverrides() = default;
    /// False vetoes the contact.
    virtual bool CollidesWith(Object parent, Object collided) = 0;
};

#pragma pack(push, 4)
/// A behaviour slot inside its owner: 20 bytes.
///
/// The template is named by its asset id, the same on every peer, so the slot can live in checksummed memory
/// and survive a snapshot; nothing needs freeing when the slot ends.
struct Behavior {
    AssetRef<BehaviorTemplate> template_;
    bool active = false;
    std::uint8_t _padding[3] = {};
    EntityRef state;

    [[nodiscard]] bool Active() const { return active; }
    /// The template while the slot is active, null while it is inactive.
    [[nodiscard]] BehaviorTemplate* Template() const { return active ? template_.Asset() : nullptr; }

    /// Attaches the template: the slot names it and becomes active, then the template sets up its state.
    static void Initialize(Behavior* slot, BehaviorTemplate* template_, Object parent);
    /// The template's hooks, for an active slot; each throws NullReferenceError on a slot without a template.
    void Reset(Object parent);
    void BeforeFrame();
    void InitializeCaster(Object parent, const Behavior_CasterFields& caster, kit::FP chargeTime);
    void InitializeFromCollision(Object parent, Object collided);
    void Collision(Object parent, Object collided, IsFirstCollisionFrame firstCollisionFrame, bool isTrigger);
    /// Ends the slot when its state's duration has run out, else runs the template's update.
    void Update(Object parent);
    /// Ends the slot: inactive, and its state entity queued for destruction unless `unsafeLeakState`.
    void Destroy(bool unsafeLeakState);

    [[nodiscard]] std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>((active ? 31u : 0u) + static_cast<std::uint32_t>(state.GetHashCode()) +
                                         875471u);
    }
    /// The active flag, the state reference, then the template id.
    static void Serialize(Behavior* slot, kit::BitStream& stream);
};
#pragma pack(pop)
static_assert(sizeof(Behavior) == 20);

} // namespace sim
