/*
 * Checks how a hero's renderers are dressed from a set of four looks, first on small hand-built
 * heroes and then, when baked content is compiled in, on the real hero templates. A swapper on the
 * hero's root puts its own copy of the chosen look on the body renderers and tints that copy,
 * leaving the shared set and the marker alone. The spawn effect is checked apart, through the
 * shader inputs it writes on each frame. The animation tester is driven last, with a template
 * builder that must be set before its stage becomes active.
 */
#include "client/match/views/character_animation_tester.h"
#include "client/match/views/character_material_swapper.h"
#include "client/match/views/entity_bound_views.h"
#include "client/match/views/spawn_effect.h"
#include "client/modes/arena/practice_arena.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using client::CharacterMaterialSwapper;
using client::HeroMaterials;
using Type = client::HeroMaterials::Type;

constexpr glm::vec4 White{1.0f};
constexpr glm::vec4 Red{1, 0.2f, 0.2f, 1};

// A material without a diffuse input reads as white here, so an untinted look and one tinted white
// cannot be told apart by this helper.
glm::vec4 DiffuseOf(const engine::MeshRenderer& renderer) {
    return renderer.material.inputs.Colour(engine::inputs::DiffuseColour, White);
}

/// A hero view of two body renderers and a marker that its look must leave alone.
struct Hero {
    engine::Object* root;
    engine::MeshRenderer* body;
    engine::MeshRenderer* arm;
    engine::MeshRenderer* marker;
    CharacterMaterialSwapper* swapper;

    Hero(engine::World& world, const HeroMaterials& set) {
        root = &world.CreateObject("Hero");
        // Inactive until the renderers, the marker's shading and the set are in place, so that the
        // swapper starts with all of them there.
        root->SetActive(false);
        body = &world.CreateObject("Body", root).AddComponent<engine::MeshRenderer>();
        // A child of the body, not of the root, so the swapper has to reach deeper than the root's
        // direct children.
        arm = &world.CreateObject("Arm", &body->GetObject()).AddComponent<engine::MeshRenderer>();
        marker = &world.CreateObject("Marker", root).AddComponent<engine::MeshRenderer>();
        // Unlit shading is what sets the marker apart from the two body renderers.
        marker->material.shading = engine::Shading::Unlit;
        swapper = &root->AddComponent<CharacterMaterialSwapper>();
        swapper->materials = set;
        root->SetActive(true);
    }
};

// Gives each look a rim of its own, so that comparing materials tells which of the four is worn.
HeroMaterials DistinctSet() {
    HeroMaterials set;
    set.gameDiffuse.rim = 0.1f;
    set.gameTransparent.rim = 0.2f;
    set.menuDiffuse.rim = 0.3f;
    set.menuTransparent.rim = 0.4f;
    return set;
}

TEST(CharacterMaterialSwapper, DressesEveryBodyRendererInTheLookAskedForAndNotTheMarker) {
    engine::World world;
    const HeroMaterials set = DistinctSet();
    Hero hero(world, set);
    EXPECT_EQ(hero.swapper->Current(), Type::GameDiffuse) << "a new view wears the match's opaque look";
    // The opaque look comes last because the hero already wears it at the start: this way each
    // step is a real change, and the return to the first look is covered too.
    for (const Type type : {Type::GameTransparent, Type::MenuDiffuse, Type::MenuTransparent, Type::GameDiffuse}) {
        hero.swapper->Swap(type);
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(hero.body->material, set.GetMaterial(type));
        EXPECT_EQ(hero.arm->material, set.GetMaterial(type));
        EXPECT_EQ(hero.marker->material.shading, engine::Shading::Unlit) << "the marker keeps its own look";
        const auto handed = hero.swapper->RendererMaterials(*hero.arm);
        ASSERT_EQ(handed.size(), 1U) << "one slot per renderer, as many as it had";
        EXPECT_EQ(handed.front(), set.GetMaterial(type));
        EXPECT_TRUE(hero.swapper->RendererMaterials(*hero.marker).empty());
    }
    EXPECT_TRUE(set.gameTransparent.transparent && set.menuTransparent.transparent);
    // 7 lies outside the four looks. The cast to void drops a result that is not needed here.
    EXPECT_THROW(static_cast<void>(set.GetMaterial(static_cast<Type>(7))), std::logic_error);
    // EXPECT_THROW does not hand over the exception, so the call is repeated to read its message,
    // which must carry the number asked for.
    try {
        static_cast<void>(set.GetMaterial(static_cast<Type>(7)));
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Unsupported type: 7");
    }
}

TEST(CharacterMaterialSwapper, ATintStaysOnItsOwnCopyAndNeverLeaksToAnotherHero) {
    engine::World world;
    const HeroMaterials set = DistinctSet();
    Hero first(world, set);
    Hero second(world, set);
    // Tints the opaque copy, the look worn at this moment. Each look has its own copy per hero, so
    // neither the second hero nor the first hero's see-through look may change.
    first.swapper->SetDiffuseColor(Red);
    EXPECT_EQ(DiffuseOf(*first.body), Red);
    EXPECT_EQ(DiffuseOf(*second.body), White) << "two heroes of one set keep their own colours";

    first.swapper->Swap(Type::GameTransparent);
    EXPECT_EQ(DiffuseOf(*first.body), White) << "the see-through copy was never tinted";
    first.swapper->Swap(Type::GameDiffuse);
    // Read from the arm where the earlier check read the body: the tint has to reach both.
    EXPECT_EQ(DiffuseOf(*first.arm), Red) << "back on the opaque copy, its tint is still there";
    EXPECT_EQ(first.swapper->RendererMaterials(*first.arm).front(), first.arm->material);
    for (int i = 0; i < 3; ++i) {
        first.swapper->Swap(Type::GameTransparent);
        first.swapper->Swap(Type::GameDiffuse);
    }
    // Two looks were worn, opaque and see-through, so two copies exist even after the six further
    // swaps.
    EXPECT_EQ(first.swapper->InstanceCount(), 2) << "swapping back and forth reuses the two copies";
    // Looks for the input itself rather than its colour, since a fallback of white would hide
    // whether the set had been written to.
    EXPECT_EQ(set.gameDiffuse.inputs.Find(engine::inputs::DiffuseColour), nullptr) << "the shared set is untouched";
}

TEST(CharacterMaterialSwapper, SkipsARendererDestroyedAfterItWasCreated) {
    engine::World world;
    Hero hero(world, DistinctSet());
    hero.arm->Destroy();
    // Lets the destruction run its course, so that the swapper then meets a renderer that is gone
    // and still has to dress the remaining one.
    world.RunFrame(0.01f);
    hero.swapper->Swap(Type::MenuDiffuse);
    hero.swapper->SetDiffuseColor(Red);
    EXPECT_EQ(DiffuseOf(*hero.body), Red);
    // 0.3 is the rim of the menu's opaque look, which shows that the swap went through on the body
    // despite the missing arm.
    EXPECT_EQ(hero.body->material.rim, 0.3f);
    EXPECT_EQ(hero.swapper->RendererMaterials(*hero.body).front().rim, 0.3f);
}

TEST(SpawnEffect, DrivesTheWallsClockAndTintsWallAndFloorByItsFade) {
    engine::World world;
    engine::Object& root = world.CreateObject("Spawn");
    auto& wall = world.CreateObject("Wall", &root).AddComponent<engine::MeshRenderer>();
    wall.material.shading = engine::Shading::Spawn;
    auto& ring = world.CreateObject("Ring", &root).AddComponent<engine::MeshRenderer>();
    auto& effect = root.AddComponent<client::SpawnEffect>();
    effect.period = 2;
    const glm::vec4 blue{0.2f, 0.4f, 1, 1};
    // The clock starts at -0.5 s, which delays the visible part by half a second. Frames of 0.25 s
    // and 1.25 s then take it to -0.25 and to 1, the middle of the 2 s period.
    effect.Initialize(blue, -0.5f);
    // The fallbacks, 99 here and -1 for the tint, are values that no check expects, so an input
    // that was never written fails the test.
    const auto time = [&] { return wall.properties.inputs.Float(engine::inputs::ShaderTime, 99); };
    const auto tint = [](const engine::MeshRenderer& r) {
        return r.properties.inputs.Colour(engine::inputs::RuntimeTint, glm::vec4(-1));
    };
    // Before a frame has run the wall holds -1, not the -0.5 given as the start of the clock.
    EXPECT_EQ(time(), -1) << "the wall's program shows nothing before the first frame";
    EXPECT_EQ(tint(ring).w, 0);

    world.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(time(), -0.25f);
    EXPECT_EQ(tint(wall).w, 0) << "invisible while the clock is negative";
    world.RunFrame(1.25f);
    EXPECT_FLOAT_EQ(time(), 1);
    EXPECT_NEAR(tint(wall).w, 1, 1e-3) << "the peak, half a period in";
    EXPECT_EQ(glm::vec3(tint(ring)), glm::vec3(blue)) << "the floor takes the player's colour with the wall";
    EXPECT_NEAR(tint(ring).w, tint(wall).w, 1e-6);

    // Red differs from the first colour, so the check below would notice if the refused call had
    // stored it.
    EXPECT_THROW(effect.Initialize({1, 0, 0, 1}, 0), std::logic_error);
    EXPECT_EQ(effect.Colour(), blue) << "a second Initialize keeps the first colour";
}

#ifdef SKIRLANE_BAKED_CONTENT

// Gives each test its own template library, while the types are registered once for the whole
// suite.
class BakedHeroLooks : public ::testing::Test {
protected:
    // Runs once, before the first fixture and its library are built. The content path must be a
    // string literal, as it is joined to the message at compile time.
    static void SetUpTestSuite() {
        // Registers the drawing types and controllers, then the view types, that the hero templates name.
        if (!client::PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT))
            throw std::runtime_error("no baked content at " SKIRLANE_BAKED_CONTENT);
        client::RegisterEntityBoundViews();
    }
    engine::TemplateLibrary library_{SKIRLANE_BAKED_CONTENT};
};

TEST_F(BakedHeroLooks, EveryHeroAuthorsItsLooksOverItsWholeBodyButNotItsMarker) {
    int heroes = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(SKIRLANE_BAKED_CONTENT) / "models" / "heroes")) {
        SCOPED_TRACE(file.path().filename().string());
        engine::World world;
        engine::Object& hero = library_.Instantiate(world, "models/heroes/" + file.path().filename().string());
        auto* swapper = hero.GetComponent<CharacterMaterialSwapper>();
        ASSERT_NE(swapper, nullptr);
        EXPECT_EQ(swapper->renderers.size(), 6u);
        for (const auto& renderer : swapper->renderers) {
            ASSERT_NE(renderer.Get(), nullptr);
            // No frame has run since the hero was built, so the opaque match look must already be
            // on its renderers by then.
            EXPECT_EQ(renderer.Get()->material, swapper->materials.gameDiffuse);
        }
        EXPECT_GT(swapper->materials.gameDiffuse.outlineWidth, swapper->materials.menuDiffuse.outlineWidth)
            << "the close menu camera wants the finer line";
        EXPECT_EQ(hero.Find("Indicator")->GetComponent<engine::MeshRenderer>()->material.shading,
                  engine::Shading::Unlit);
        ++heroes;
    }
    // Guards against a folder that lacks heroes, for which the checks inside the loop would simply
    // not run.
    EXPECT_EQ(heroes, 8);
}

TEST_F(BakedHeroLooks, TheAnimationTesterShowsOneBareHeroAtATimeInTheLookAskedFor) {
    engine::World world;
    // The builder is set on the class rather than on one tester and captures this fixture, whose
    // library makes the heroes.
    client::CharacterAnimationTester::SetTemplateBuilder(
        [this](const std::string& file, engine::Object& parent) -> engine::Object& {
            return library_.Instantiate(parent.GetWorld(), file, &parent);
        });
    engine::Object& stage = world.CreateObject("Stage");
    // Held inactive until the tester knows which hero to spawn.
    stage.SetActive(false);
    auto& tester = stage.AddComponent<client::CharacterAnimationTester>();
    tester.spawnableHero = "models/heroes/tarvick";
    stage.SetActive(true);
    world.RunFrame(0.02f);
    engine::Object* first = tester.HeroInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tester.ShowingMaterial(), Type::MenuDiffuse) << "it starts in the menus' look";
    EXPECT_EQ(first->GetComponent<CharacterMaterialSwapper>()->Current(), Type::MenuDiffuse);
    EXPECT_NE(first->GetComponentInChildren<engine::Animator>(true), nullptr) << "it keeps what animates";
    // Includes inactive objects. What may remain is what draws, what animates and the swapper; any
    // other component of the template fails here, with the name of its object.
    for (engine::Component* component : first->GetComponentsInChildren<engine::Component>(true))
        EXPECT_TRUE(dynamic_cast<engine::Drawable*>(component) || dynamic_cast<engine::Animator*>(component) ||
                    dynamic_cast<CharacterMaterialSwapper*>(component))
            << "left on the stage: " << component->GetObject().Name();

    tester.DisplayHero("models/heroes/krundle", Type::GameTransparent);
    world.RunFrame(0.02f);
    EXPECT_EQ(stage.Children().size(), 1u) << "the previous hero is gone";
    EXPECT_EQ(tester.HeroInstance()->GetComponent<CharacterMaterialSwapper>()->Current(), Type::GameTransparent);
    // Cleared because the builder refers to this fixture, which ends with the test.
    client::CharacterAnimationTester::SetTemplateBuilder({});
}

#endif

} // namespace
