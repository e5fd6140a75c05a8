/*
 * Checks that an effect object can leave copies of itself in the world, first by a direct call and
 * then through the baked dash effect. The fixture registers the baked content and the component
 * types before each test, and the dash test then moves the effect and runs frames while the copies
 * appear, fade and remove themselves.
 */
#include "client/assets/asset_db.h"
#include "client/match/views/entity_bound_views.h"
#include "client/match/views/instantiate_callback.h"
#include "platform/engine/animation/controller_files.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/world.h"
#include "tests/match/baked_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

namespace {

class EffectCallbacks : public ::testing::Test {
protected:
    void SetUp() override { match_test::LoadBakedViews(folder_); }

    /// The copies left in the world: roots named like the emitter.
    std::vector<engine::Object*> Afterimages() const {
        // Built anew on each call. The pointers go stale as frames run, because the copies destroy
        // themselves.
        std::vector<engine::Object*> found;
        for (engine::Object* root : world_.Roots())
            if (root->Name() == "Afterimage") found.push_back(root);
        return found;
    }

    // Declared before library_, whose initialiser reads it.
    const std::filesystem::path folder_ = SKIRLANE_BAKED_CONTENT;
    engine::World world_;
    engine::TemplateLibrary library_{folder_};
};

TEST_F(EffectCallbacks, ACopyStaysWhereItsOriginalWasWithoutAParent) {
    engine::Object& parent = world_.CreateObject("Mover");
    parent.local.position = {1, 0, 2};
    parent.local.scale = glm::vec3(2);
    engine::Object& original = world_.CreateObject("Mark", &parent);
    original.local.position = {0, 0, 1};
    auto& callback = original.AddComponent<client::InstantiateCallback>();
    callback.Instantiate();
    engine::Object* copy = world_.Find("Mark");
    ASSERT_NE(copy, nullptr);
    // Original and copy are both named "Mark", so a null parent also shows that the search
    // returned the copy.
    EXPECT_EQ(copy->Parent(), nullptr);
    // The parent's scale applies to the child's offset: z is 2 + 2 * 1 = 4.
    EXPECT_EQ(copy->Position(), glm::vec3(1, 0, 4));
    EXPECT_EQ(copy->local.scale, glm::vec3(2)) << "the world scale stays";
    EXPECT_NE(copy->GetComponent<client::InstantiateCallback>(), nullptr);
}

TEST_F(EffectCallbacks, ADashLeavesFadingAfterimagesThatDoNotMultiply) {
    engine::Object& dash = library_.Instantiate(world_, "effects/longstep.json");
    std::set<float> places;
    for (int frame = 0; frame < 18; ++frame) {
        // Moving on every frame gives each copy its own x, so equal counts of places and copies
        // prove that none follows the dash.
        dash.local.position.x += 0.2f;
        world_.RunFrame(1.0f / 60);
    }
    const auto left = Afterimages();
    for (const engine::Object* mark : left) places.insert(mark->Position().x);
    EXPECT_GE(left.size(), 4u) << "one copy every few frames of the dash";
    EXPECT_LE(left.size(), 6u) << "the copies do not copy themselves";
    EXPECT_EQ(places.size(), left.size()) << "each stays where the dash was";
    world_.Destroy(dash);
    for (int frame = 0; frame < 30; ++frame) world_.RunFrame(1.0f / 60);
    EXPECT_TRUE(Afterimages().empty()) << "each fades and removes itself";
}

} // namespace
