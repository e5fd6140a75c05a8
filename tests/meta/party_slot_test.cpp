#include "client/flow/lobby/menu_hero_manager.h"
#include "client/meta/social/party_panel.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

namespace {

// The slot's hero stands in the scene, not in the interface: once the slot starts, its spawn point has no parent
// and unit scale, so the model keeps its own size whatever the interface's scale.
TEST(PartySlot, TakesItsHeroSpawnPointOutOfTheInterfaceWhenItStarts) {
    engine::World world{engine::Environment{}};
    engine::Object& interface = world.CreateObject("Slot");
    interface.local.scale = glm::vec3(0.01f);
    engine::Object& spawn = world.CreateObject("Spawn", &interface);
    spawn.local.scale = glm::vec3(0.5f);
    auto& heroes = interface.AddComponent<client::MenuHeroManager>();
    heroes.heroSpawnRoot = &spawn;
    interface.AddComponent<client::UI::PartyMemberEntry>().heroManager = &heroes;
    world.RunFrame(0.02f);
    EXPECT_EQ(spawn.Parent(), nullptr);
    EXPECT_EQ(spawn.local.scale, glm::vec3(1.0f));
}

} // namespace
