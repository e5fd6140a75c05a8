#pragma once

#include "client/assets/asset_base.h"
#include "sim/behaviours/casts.h"
#include "sim/behaviours/destruction.h"
#include "sim/behaviours/hook.h"
#include "sim/behaviours/resources.h"

/// The client containers of the behaviour templates that views and aiming previews read: an object's lifetime, its
/// fuse, a hook's flight and a pool. Each keeps the simulation's template as its `Settings`.
namespace client {

/// An object that goes after `Settings().lifetimeInSeconds`.
class DestroyAfterAsset final : public AssetOf<sim::DestroyAfter> {
public:
    using AssetOf::AssetOf;
};

/// An object that casts (and usually ends) every `Settings().intervalInSeconds`: a grenade's fuse.
class CastAfterAsset final : public AssetOf<sim::CastAfter> {
public:
    using AssetOf::AssetOf;
};

/// A hook, which flies for at most `Settings().maxTimeInFlight`.
class HookAsset final : public AssetOf<sim::Hook> {
public:
    using AssetOf::AssetOf;
};

/// A pool (a guard, a shield) of at most `Settings().max`.
class FPResourceAsset final : public AssetOf<sim::FPResource> {
public:
    using AssetOf::AssetOf;
};

/// Makes the asset database wrap the four behaviour classes above in their containers.
void RegisterBehaviorClientData();

} // namespace client
