/*
 * Checks that an adapter, given a type and pointers to three containers, reads its seconds from
 * the container its type selects, and what it gives when there is nothing to read. A callback
 * fills the settings, a container takes them over, and each adapter gets that container as a raw
 * pointer, so the containers outlive the whole loop.
 */
#include "client/assets/behavior_client_data.h"
#include "client/match/aim/projectile_ability_indicator.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

using Adapter = client::DestroyAfterAdapter;
using Type = Adapter::DestroyType;

// Both types are spelled out at the call: a lambda turns into this function pointer only when
// Settings is already known, and only if it captures nothing.
template <class Container, class Settings>
std::unique_ptr<Container> ContainerOf(void (*fill)(Settings&)) {
    auto settings = std::make_shared<Settings>("behaviour/under-test");
    fill(*settings);
    return std::make_unique<Container>(std::move(settings));
}

TEST(LifetimeAdapter, GivesTheSecondsOfTheChosenBehaviourThroughItsContainer) {
    const auto lifetime = ContainerOf<client::DestroyAfterAsset, sim::DestroyAfter>(
        [](sim::DestroyAfter& s) { s.lifetimeInSeconds = kit::FP::FromDouble(1.3); });
    const auto fuse = ContainerOf<client::CastAfterAsset, sim::CastAfter>(
        [](sim::CastAfter& s) { s.intervalInSeconds = kit::FP::FromDouble(0.8); });
    const auto hook =
        ContainerOf<client::HookAsset, sim::Hook>([](sim::Hook& s) { s.maxTimeInFlight = kit::FP::FromDouble(0.45); });
    // The three lifetimes differ, so reading the wrong container shows. An unknown type (7) and a
    // missing container both give 1.0, while NoDestroy gives 10000 with no containers at all.
    for (const auto& [adapter, seconds] : {
             std::tuple{Adapter{Type::DestroyAfter, lifetime.get(), fuse.get(), hook.get()}, 1.3},
             {Adapter{Type::CastAfter, lifetime.get(), fuse.get(), hook.get()}, 0.8},
             {Adapter{Type::HookAsset, lifetime.get(), fuse.get(), hook.get()}, 0.45},
             {Adapter{Type::NoDestroy, nullptr, nullptr, nullptr}, 10000.0},
             {Adapter{static_cast<Type>(7), lifetime.get(), fuse.get(), hook.get()}, 1.0},
             {Adapter{Type::CastAfter, lifetime.get(), nullptr, hook.get()}, 1.0},
         })
        EXPECT_NEAR(adapter.GetLifetimeInSeconds().AsDouble(), seconds, 1e-4) << static_cast<int>(adapter.type);
}

} // namespace
