/*
 * Checks that a teleporter view drives its pad's animation from the simulation's time since the
 * last teleport. The fixture sets up a map with one collider that is a teleporter and one that is
 * not, and builds views for either in a separate engine world. A test starts the simulation,
 * updates a view against the current frame and reads the animator's parameter back. Dividing by
 * the clip's length makes the parameter pass 1 once the animation is over.
 */
#include "client/match/views/teleporter_view.h"
#include "platform/engine/world.h"
#include "sim/behaviours/input_lock.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using effects_testing::Arena;

/// A pad animation of `length` seconds whose moment follows "normalized time".
std::shared_ptr<const engine::Controller> PadAnimation(float length) {
    auto controller = std::make_shared<engine::Controller>();
    // The parameter starts at 1, the value the tests later look for to see that a view wrote
    // nothing.
    controller->parameters = {{"normalized time", engine::ParameterType::Float, 1}};
    engine::State flare{"Flare", "Flare", 1, "", "normalized time", {}};
    controller->layers = {{"Base", "", {flare}, {}}};
    engine::Clip clip;
    clip.name = "Flare";
    clip.length = length;
    controller->clips = {clip};
    return controller;
}

class TeleporterViews : public Arena {
public:
    std::shared_ptr<Teleporter> pad = Add(std::make_shared<Teleporter>("pad"));
    std::shared_ptr<MapExtraData> data = Add(std::make_shared<MapExtraData>("arena data"));
    int first = 0;
    int plain = 0;
    engine::World world;

    void SetUp() override {
        first = AddCollider("first", "pad", {kit::FP(0), kit::FP(0)});
        plain = AddCollider("plain", "", {kit::FP(40), kit::FP(40)});
        data->teleporters = {{first, {kit::FP(10), kit::FP(0)}}};
        // Indexed by collider, so it follows the order of the AddCollider calls above: the first
        // collider uses teleporter 0, and -1 marks the plain one as having none.
        data->staticDataIdxs = {0, -1};
        map->UserAssetGuid = "arena data";
    }

    /// A pad view of collider `index` whose child plays the pad animation; answers the animator.
    std::pair<client::TeleporterView*, engine::Animator*> PadView(int index, float length = 0.5f) {
        engine::Object& holder = world.CreateObject("pad");
        auto& view = holder.AddComponent<client::TeleporterView>();
        view.staticColliderIdx = index;
        // The animator sits on a child object, so the view has to find it below its own object.
        auto& animator = world.CreateObject("Flash", &holder).AddComponent<engine::Animator>();
        animator.SetController(PadAnimation(length));
        return {&view, &animator};
    }
};

TEST_P(TeleporterViews, ShowTheTimeSinceTheLastTeleportInUnitsOfTheAnimation) {
    Start();
    auto [view, animator] = PadView(first);
    ASSERT_NE(view->SimState(*frame), nullptr);
    view->UpdateAnimatorParameters(*frame);
    EXPECT_GT(animator->GetFloat("normalized time"), 1.0f) << "a pad that never sent anyone rests";

    // The character appears on the pad at the origin, and the ticks after that let the teleport
    // happen.
    Between([&] { AddCharacter({kit::FP(0), kit::FP::Half}); });
    Ticks(3);
    view->UpdateAnimatorParameters(*frame);
    const float seconds = view->SimState(*frame)->Fields.timeSinceLastTeleport.AsFloat();
    // With a clip of 0.5 s, 0.1 s since the teleport would read 0.2.
    EXPECT_FLOAT_EQ(animator->GetFloat("normalized time"), seconds / 0.5f);
    EXPECT_LT(animator->GetFloat("normalized time"), 1.0f);
}

TEST_P(TeleporterViews, LeaveTheAnimationAloneWithoutATeleporter) {
    Start();
    // A collider without a teleporter, and indexes beyond the map.
    for (auto [index, length] : {std::pair{plain, 0.5f}, {-1, 0.5f}, {9999, 0.5f}}) {
        auto [view, animator] = PadView(index, length);
        view->UpdateAnimatorParameters(*frame);
        EXPECT_EQ(animator->GetFloat("normalized time"), 1.0f) << index;
    }
    // An animator without the parameter is not the pad's animation.
    engine::Object& holder = world.CreateObject("bare");
    auto& view = holder.AddComponent<client::TeleporterView>();
    view.staticColliderIdx = first;
    // This controller has no parameters at all, and the animator shares the view's own object.
    holder.AddComponent<engine::Animator>().SetController(std::make_shared<engine::Controller>());
    EXPECT_NO_THROW(view.UpdateAnimatorParameters(*frame));
}

SIM_ARENA_SUITE(TeleporterViews);

} // namespace
} // namespace sim
