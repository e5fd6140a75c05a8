/*
 * Builds the spawn and revive templates from the baked content and checks that their named parts
 * resolve and behave when stepped. Each test instantiates one template into the fixture's world,
 * takes the view or effect component from it, and then runs frames to see what that component does
 * with its children, renderers or particles. The revive view also keeps static state, which the
 * tests read through the class and not through an object.
 */
#include "client/assets/asset_db.h"
#include "client/match/views/entity_bound_views.h"
#include "client/match/views/spawn_effect.h"
#include "client/match/views/spawn_views.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/controller_files.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/gpu/particle_system.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/scene_drawing/particle_emitter.h"
#include "platform/engine/world.h"
#include "tests/match/baked_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

/// The baked spawn and revive templates, built in a world of their own.
class SpawnViewTemplates : public ::testing::Test {
protected:
    // Runs after the members are constructed and before each test body, so the views are loaded
    // before the first Instantiate.
    void SetUp() override { match_test::LoadBakedViews(folder_); }

    const std::filesystem::path folder_ = SKIRLANE_BAKED_CONTENT;
    engine::World world_;
    // Built from `folder_`, which therefore has to stay declared above it.
    engine::TemplateLibrary library_{folder_};
};

TEST_F(SpawnViewTemplates, APendingSpawnPlaysItsNamedEffectAsAChild) {
    engine::Object& spawn = library_.Instantiate(world_, "effects/spawn.json");
    auto* view = spawn.GetComponent<client::ImpendingSpawnView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->spawnEffectView.empty());
    // The view is asked for its effect only after a frame has run; instantiating the template is
    // not taken to be enough.
    world_.RunFrame(1.0f / 60);
    EXPECT_TRUE(view->Initialized());
    const auto* effect = spawn.GetComponentInChildren<client::SpawnEffect>(true);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(&effect->GetObject(), &spawn) << "the effect is made from its own template under the view";
    EXPECT_TRUE(effect->IsEnabled()) << "timing the effect switches it on";
}

TEST_F(SpawnViewTemplates, ARevivePointTintsItsImagesAndInstallsTheReviveEffectOnce) {
    engine::Object& point = library_.Instantiate(world_, "effects/revive_point.json");
    auto* view = point.GetComponent<client::ResurrectionPointView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->imagesToColor.size(), 2u);
    for (const auto& image : view->imagesToColor) EXPECT_NE(image.Get(), nullptr);
    EXPECT_NE(view->onlyShowToAllies.Get(), nullptr);
    // No frame has run yet, so instantiating alone must have set this. The flag and the effect's
    // name belong to the class and are shared by every revive point.
    EXPECT_TRUE(client::ResurrectionPointView::globalInitialized);
    EXPECT_EQ(client::ResurrectionPointView::globalSpawnEffectView, view->spawnEffectView);
    EXPECT_TRUE(client::ResurrectionPointView::All().contains(view));
    EXPECT_FALSE(view->ReviveInProgress()) << "no point in any frame";
    world_.Destroy(point);
    world_.RunFrame(1.0f / 60);
    // `view` serves only as a key here. Its object was destroyed above, so the pointer must not be
    // followed any more.
    EXPECT_FALSE(client::ResurrectionPointView::All().contains(view));
}

TEST_F(SpawnViewTemplates, TheEffectNamesItsWallAndFloorAndAloneDrivesTheirFade) {
    engine::Object& flash = library_.Instantiate(world_, "effects/spawn_effect.json");
    auto* effect = flash.GetComponent<client::SpawnEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->wall.Get(), nullptr);
    EXPECT_EQ(effect->wall.Get()->material.shading, engine::Shading::Spawn);
    ASSERT_EQ(effect->floor.size(), 2u);
    // The opacities are noted before the effect starts, to be compared with those at the peak.
    std::vector<float> authored;
    for (const auto& part : effect->floor) {
        ASSERT_NE(part.Get(), nullptr);
        authored.push_back(part.Get()->properties.alpha);
    }
    EXPECT_EQ(flash.GetComponentInChildren<engine::Animator>(true), nullptr) << "nothing else animates the parts";

    effect->Initialize({0.2f, 0.5f, 1, 1}, 0);
    // 36 frames of 1/60 s bring the effect from 0 to 0.6 seconds, where the tint's alpha must be
    // within 0.01 of 1.
    for (int i = 0; i < 36; ++i) world_.RunFrame(1.0f / 60);
    const glm::vec4 tint = effect->floor[0].Get()->properties.inputs.Colour(engine::inputs::RuntimeTint, {});
    EXPECT_NEAR(tint.w, 1, 1e-2) << "the peak, half a period in";
    EXPECT_FLOAT_EQ(effect->wall.Get()->properties.inputs.Float(engine::inputs::ShaderTime, -1), effect->Time());
    // The fade goes through the runtime tint, so the renderers' own alpha must be unchanged after
    // all those frames.
    for (std::size_t i = 0; i < authored.size(); ++i)
        EXPECT_EQ(effect->floor[i].Get()->properties.alpha, authored[i]) << "the authored opacity stays the peak's";
}

TEST_F(SpawnViewTemplates, TheSparksBurstAtThePeakInThePlayersColour) {
    engine::Object& flash = library_.Instantiate(world_, "effects/spawn_effect.json");
    auto* effect = flash.GetComponent<client::SpawnEffect>();
    auto* sparks = flash.GetComponentInChildren<engine::ParticleEmitter>(true);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(sparks, nullptr);
    const glm::vec4 colour{0.9f, 0.2f, 0.1f, 1};
    // An emitter may have no particle system yet, which counts as no live particles.
    auto live = [&] { return sparks->System() != nullptr ? sparks->System()->Particles().size() : 0u; };
    effect->Initialize(colour, -0.5f);
    // The effect starts at -0.5, so reaching 0.5 takes about 60 frames. The cap on `i` ends the
    // loop even if the effect's clock stands still.
    for (int i = 0; i < 60 && effect->Time() < 0.5f; ++i) world_.RunFrame(1.0f / 60);
    EXPECT_EQ(live(), 0u) << "nothing while the effect builds up";
    // Twelve more frames add 0.2 seconds, to about 0.7, which is past the peak at 0.6.
    for (int i = 0; i < 12; ++i) world_.RunFrame(1.0f / 60);
    EXPECT_GT(live(), 10u) << "the burst once the peak has passed";
    EXPECT_EQ(glm::vec3(sparks->settings.colourEnd), glm::vec3(colour));
    // The sparks end in the player's colour with an alpha of 0, so they fade out without changing
    // to another hue.
    EXPECT_EQ(sparks->settings.colourEnd.w, 0.0f);
}

} // namespace
