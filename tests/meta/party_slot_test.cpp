#include "client/flow/lobby/menu_hero_manager.h"
#include "client/match/views/character_material_swapper.h"
#include "client/meta/social/party_panel.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/world.h"
#include "tests/meta/meta_fixture.h"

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

// The showcase dresses the hero in the look it is asked for: an away member of the party shows see-through,
// and asking again for the usual look brings the opaque hero back.
TEST(MenuShowcase, DressesTheHeroInTheLookAskedFor) {
    metatest::Server server;
    metatest::Player player{server, "road-look-0001"};
    ASSERT_TRUE(player.BringUp());
    client::MenuHeroManager::SetViewFactory([](const client::RoomCatalogue::Hero&, engine::Object& parent) {
        engine::Object& view = parent.GetWorld().CreateObject("View", &parent);
        view.AddComponent<engine::MeshRenderer>();
        view.AddComponent<client::CharacterMaterialSwapper>();
        return &view;
    });
    engine::Object& stage = player.world->CreateObject("Stage");
    engine::Object& spawn = player.world->CreateObject("Spawn", &stage);
    auto& heroes = stage.AddComponent<client::MenuHeroManager>();
    heroes.heroSpawnRoot = &spawn;
    const client::RoomCatalogue::Hero hero{"tarvick", "hero/tarvick", "Tarvick", true};
    const auto alpha = [&] {
        const auto* body = heroes.HeroInstance()->GetComponent<engine::MeshRenderer>();
        return body->material.colour.w * body->properties.alpha;
    };
    heroes.ShowHero(hero, client::HeroMaterial::MenuTransparent);
    ASSERT_NE(heroes.HeroInstance(), nullptr);
    EXPECT_LT(alpha(), 1.0f);
    heroes.ShowHero(hero, client::HeroMaterial::MenuDiffuse);
    EXPECT_EQ(alpha(), 1.0f);
    client::MenuHeroManager::SetViewFactory({});
}

} // namespace
