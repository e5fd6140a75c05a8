/*
 * Checks that a warm animator poses and cross-fades without touching the heap. A small hierarchy
 * gets a controller with two layers, a few frames are evaluated, and the allocation counter is
 * then read on both sides of sixty more frames in which one parameter is switched on and off. The
 * closing checks show that the counted frames really did animate.
 */
#include "apps/skirlane-sim/allocation_counter.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

using namespace engine;

// A hero's animator poses every frame: once warm, posing, transitions and cross-fades must not touch the heap.
TEST(WarmAnimation, PosingAndCrossFadingAllocateNothing) {
    World world;
    Object& root = world.CreateObject("Hero");
    Object& arm = world.CreateObject("Arm", &root);
    Object& glow = world.CreateObject("Glow", &arm);
    auto& animator = root.AddComponent<Animator>();
    // Curve paths are relative to the animator's object: "Arm/Glow" is a grandchild and the empty
    // path is the hero itself. They must match the names of the objects created above.
    animator.SetController(std::make_shared<Controller>(ReadRecord<Controller>(boost::json::parse(R"({
        "parameters": [{"name": "run", "type": "Bool"}, {"name": "pace", "type": "Float", "defaultValue": 1}],
        "clips": [
          {"name": "Idle", "length": 1, "loop": true,
           "curves": [{"path": "Arm", "property": "rotation.z", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]},
                      {"path": "Arm/Glow", "property": "active", "keys": [{"time": 0, "value": 1}]}]},
          {"name": "Run", "length": 0.5, "loop": true,
           "curves": [{"path": "Arm", "property": "rotation.z", "keys": [{"time": 0, "value": 40}, {"time": 0.5, "value": -40}]},
                      {"path": "Arm", "property": "position.y", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
                      {"path": "Arm/Glow", "property": "active", "keys": [{"time": 0, "value": 0}]}]},
          {"name": "Breathe", "length": 2, "loop": true,
           "curves": [{"path": "", "property": "scale.y", "keys": [{"time": 0, "value": 1}, {"time": 2, "value": 1.1}]}]}],
        "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"},
                                               {"name": "Run", "clip": "Run", "speedParameter": "pace"}],
                    "transitions": [{"from": "Idle", "to": "Run", "duration": 0.5,
                                     "conditions": [{"parameter": "run", "mode": "If"}]},
                                    {"from": "Run", "to": "Idle", "duration": 0.5,
                                     "conditions": [{"parameter": "run", "mode": "IfNot"}]}]},
                   {"name": "Body", "states": [{"name": "Breathe", "clip": "Breathe"}]}]
    })"))));
    for (int frame = 0; frame < 10; ++frame) animator.Evaluate(1.0f / 60);

    // Read after the ten warm-up frames, so what the first evaluations allocate is not counted.
    const std::int64_t before = skirlane_sim::AllocationCount();
    animator.SetBool("run", true);
    for (int frame = 0; frame < 60; ++frame) {
        // The first fade takes 0.5 s, 30 frames, so Run has taken over by frame 40. The 20
        // evaluations left cover a third of a second, two thirds of the fade back.
        if (frame == 40) animator.SetBool("run", false);
        animator.Evaluate(1.0f / 60);
    }
    EXPECT_EQ(skirlane_sim::AllocationCount() - before, 0);
    // In the middle of a fade the current state is the one being entered.
    EXPECT_EQ(animator.CurrentState().name, "Idle");
    EXPECT_TRUE(animator.IsInTransition()) << "the frames counted cover a cross-fade";
    EXPECT_TRUE(glow.ActiveSelf()) << "past half of the fade back the idle's curve outweighs the run's";
    // Run alone has a curve for this property, so a height above zero shows that it still
    // contributes.
    EXPECT_GT(arm.local.position.y, 0.0f);
}
