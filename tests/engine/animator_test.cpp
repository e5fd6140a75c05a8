/*
 * Tests the Animator through small controllers written as JSON: the order of transitions, clips
 * that drive fields, fades, and layers. Behaviours and components are named there as text, so each
 * test that uses them registers their types first. Time passes either through World::RunFrame or
 * through Animator::Evaluate, where Evaluate(0) lets transitions run without moving any clip.
 * Behaviours and components note what they hear in the file-level lists or in their own fields,
 * and the tests compare these notes with the expected order. Several tests call back into the
 * animator from inside its own callbacks, which it has to bear.
 */
#include "platform/engine/animation/animator.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

using namespace engine;

// NOLINTBEGIN(bugprone-unchecked-optional-access): each optional is ASSERTed first; the check cannot see it.
// follow.

namespace {

// Shared by the Noting instances of all states, so one list shows the order across states; a test
// clears it before each part it checks.
std::vector<std::string> journal;

/// Notes its callbacks; on entering it evaluates the machine at once, the way menu screens check whether
/// the machine has already moved on.
class Noting : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator, const StateInfo& state, int) override {
        journal.push_back("enter " + state.name);
        // Runs inside the evaluation that entered this state, so the machine may leave the state
        // before this callback returns. The entry is noted first to keep the journal in order.
        animator.Evaluate(0);
        // After the nested call the animator may stand in another state than the one this callback
        // was given; the hash of the full path tells them apart.
        if (animator.CurrentState().fullPathHash != state.fullPathHash) journal.push_back("passed " + state.name);
    }
    void OnStateExit(Animator&, const StateInfo& state, int) override { journal.push_back("exit " + state.name); }
};

class Gauge : public Component {
public:
    float fill = 0;
    int notches = 0;
    std::vector<std::string> events;
    // Describes fill and notches by name, which is how the curves in the clips address them, as in
    // "Gauge.fill".
    BOOST_DESCRIBE_CLASS(Gauge, (), (fill, notches), (), ())

protected:
    void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
};

// A machine that starts in Loading, its first state. The flag "loaded" opens two transitions in a
// row and stays set, so one evaluation can go from Loading through Splash to Lobby. The transition
// with an empty "from" leaves from any state, and Rewards goes back to Lobby by time alone.
std::shared_ptr<Controller> Menu() {
    auto controller = std::make_shared<Controller>(ReadRecord<Controller>(boost::json::parse(R"({
        "parameters": [{"name": "loaded", "type": "Bool"}, {"name": "ok", "type": "Trigger"},
                       {"name": "speed", "type": "Float", "defaultValue": 1}],
        "layers": [{"name": "Base", "states": [
            {"name": "Loading", "behaviours": ["Noting"]},
            {"name": "Splash", "behaviours": ["Noting"]},
            {"name": "Lobby", "behaviours": ["Noting"]},
            {"name": "Rewards", "behaviours": ["Noting"]}],
          "transitions": [
            {"from": "", "to": "Rewards", "conditions": [{"parameter": "ok", "mode": "If"}]},
            {"from": "Loading", "to": "Splash", "conditions": [{"parameter": "loaded", "mode": "If"}]},
            {"from": "Splash", "to": "Lobby", "conditions": [{"parameter": "loaded", "mode": "If"}]},
            {"from": "Rewards", "to": "Lobby", "exitTime": 1}]}]
    })")));
    return controller;
}

} // namespace

TEST(Animator, TransitionsRunInOrderAndAStatePassedInOneEvaluationShowsNothing) {
    StateBehaviourTypes::Register<Noting>();
    World world;
    auto& animator = world.CreateObject("Menu").AddComponent<Animator>();
    animator.SetController(Menu());
    // Cleared after SetController, so the entry expected below has to come from the first frame
    // and not from setting the controller.
    journal.clear();
    world.RunFrame(0.1f);
    EXPECT_EQ(journal, std::vector<std::string>{"enter Loading"});

    journal.clear();
    animator.SetBool("loaded", true);
    animator.Evaluate(0);
    // Splash's nested Evaluate already moves on to Lobby, so "exit Splash" and "enter Lobby" come
    // before "passed Splash", which is noted only when that call returns. Lobby has nowhere to go,
    // so it notes no "passed".
    EXPECT_EQ(journal, (std::vector<std::string>{"exit Loading", "enter Splash", "exit Splash", "enter Lobby",
                                                 "passed Splash"}));
    EXPECT_EQ(animator.CurrentState().name, "Lobby");

    journal.clear();
    animator.SetTrigger("ok");
    world.RunFrame(0.1f);
    EXPECT_EQ(animator.CurrentState().name, "Rewards") << "the trigger was consumed, so the any-state move is once";
    world.RunFrame(0.5f);
    EXPECT_EQ(animator.CurrentState().name, "Rewards");
    // The two frames since Rewards was seen add up to 0.5 + 0.6 = 1.1 seconds, past the exit time
    // of 1; after the first of them the state still had to hold.
    world.RunFrame(0.6f);
    EXPECT_EQ(animator.CurrentState().name, "Lobby") << "leaves after its exit time";
    EXPECT_EQ(animator.CurrentState().shortNameHash, Animator::StringToHash("Lobby"));
    EXPECT_THROW(animator.SetBool("ok", true), std::invalid_argument) << "a trigger is not a flag";
    EXPECT_THROW(animator.SetBool("missing", true), std::invalid_argument);
}

TEST(Animator, ClipsDriveTransformsAndComponentFieldsAndRaiseEvents) {
    ComponentTypes::Register<Gauge>();
    World world;
    Object& root = world.CreateObject("Root");
    Object& needle = world.CreateObject("Needle", &root);
    auto& gauge = needle.AddComponent<Gauge>();
    // This second Gauge sits beside the animator on root, because that object's components receive
    // the events; the one on Needle is there for the curves.
    auto& events = root.AddComponent<Gauge>();
    auto& animator = root.AddComponent<Animator>();
    animator.SetController(std::make_shared<Controller>(ReadRecord<Controller>(boost::json::parse(R"({
        "parameters": [{"name": "fill", "type": "Float"}, {"name": "go", "type": "Bool"}],
        "clips": [
          {"name": "Sweep", "length": 2, "loop": true,
           "curves": [{"path": "Needle", "property": "position.x", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 4}]},
                      {"path": "Needle", "property": "Gauge.notches", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 10}]}],
           "events": [{"time": 1, "name": "half"}]},
          {"name": "Fill", "length": 1,
           "curves": [{"path": "Needle", "property": "Gauge.fill", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
                      {"path": "Needle", "property": "position.x", "keys": [{"time": 0, "value": 10}]}]}],
        "layers": [{"name": "Base", "states": [
            {"name": "Sweeping", "clip": "Sweep"},
            {"name": "Filling", "clip": "Fill", "timeParameter": "fill"}],
          "transitions": [{"from": "Sweeping", "to": "Filling", "duration": 1,
                           "conditions": [{"parameter": "go", "mode": "If"}]}]}]
    })"))));
    world.Clock().fixedDeltaTime = 0;
    world.RunFrame(0.5f);
    world.RunFrame(0.15f);
    // After 0.5 + 0.15 = 0.65 of the clip's 2 seconds, x is 0.65 / 2 * 4 = 1.3, and notches is
    // 0.65 / 2 * 10 = 3.25, stored as 3.
    EXPECT_NEAR(needle.local.position.x, 1.3f, 1e-4f);
    EXPECT_EQ(gauge.notches, 3) << "whole-number fields are rounded";
    world.RunFrame(0.35f);
    world.RunFrame(1.0f);
    // The frames now add up to 4 seconds, two loops of Sweep, so the event at time 1 was passed at
    // 1 and at 3 seconds.
    world.RunFrame(2.0f);
    EXPECT_EQ(events.events, (std::vector<std::string>{"half", "half"})) << "each loop passes the event once";

    animator.SetBool("go", true);
    animator.SetFloat("fill", 0.25f);
    animator.Evaluate(0);
    EXPECT_TRUE(animator.IsInTransition());
    // The target counts as the current state from the start of the fade, not from its end.
    EXPECT_EQ(animator.CurrentState().name, "Filling");
    animator.Evaluate(0.5f);
    // Filling takes its clip time from "fill", so 0.25 of a 1 second clip gives 0.25 however long
    // the state has run. Sweep has no curve for this field, and the half-done fade does not scale
    // the value down.
    EXPECT_NEAR(gauge.fill, 0.25f, 1e-4f) << "clip time follows the parameter";
    const float halfway = needle.local.position.x;
    // Halfway through the fade x lies between Sweep's value and Filling's constant 10. The open
    // bounds show that the two are mixed without fixing the exact weight.
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 10.0f);
    animator.Evaluate(0.5f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(needle.local.position.x, 10.0f, 1e-4f);

    animator.CrossFade(Animator::StringToHash("Sweeping"), 1.0f);
    ASSERT_TRUE(animator.NextState());
    ASSERT_TRUE(animator.FadingFrom());
    EXPECT_EQ(animator.NextState()->name, "Sweeping");
    EXPECT_EQ(animator.FadingFrom()->name, "Filling");
    // With speed 0 the half second moves neither the clips nor the fade, so the fade still needs
    // its whole second after speed is set back to 1.
    animator.speed = 0;
    animator.Evaluate(0.5f);
    EXPECT_TRUE(animator.IsInTransition()) << "a stopped animator holds its pose";
    animator.speed = 1;
    animator.Evaluate(1.0f);
    EXPECT_FALSE(animator.NextState());
    // Play switches at once, with no fade and no Evaluate. It takes the hash of a path with its
    // layer, while CrossFade above was given the bare state name; a hash that matches no state
    // throws.
    animator.Play(Animator::StringToHash("Base.Filling"));
    EXPECT_EQ(animator.CurrentState().name, "Filling");
    EXPECT_THROW(animator.Play(Animator::StringToHash("Nowhere")), std::invalid_argument);
}

namespace {

/// Destroys the animator's object as soon as its state is entered.
class SelfDestruct : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator, const StateInfo&, int) override {
        animator.GetWorld().Destroy(animator.GetObject());
        // Evaluates once more on the animator whose object was just destroyed, while the outer
        // evaluation is still running: both have to come back without touching anything that is
        // gone.
        animator.Evaluate(0);
    }
};

} // namespace

TEST(Animator, AStateMayDestroyItsOwnObject) {
    StateBehaviourTypes::Register<SelfDestruct>();
    World world;
    Object& object = world.CreateObject("Popup");
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(std::make_shared<Controller>(ReadRecord<Controller>(boost::json::parse(R"({
        "parameters": [{"name": "close", "type": "Trigger"}],
        "layers": [{"name": "Base", "states": [{"name": "Open"}, {"name": "Closed", "behaviours": ["SelfDestruct"]}],
          "transitions": [{"from": "Open", "to": "Closed", "conditions": [{"parameter": "close", "mode": "If"}]}]}]
    })"))));
    // The handle goes empty with its object, which a plain reference cannot show; after that frame
    // the test no longer uses object or animator.
    Handle<Object> handle = &object;
    world.RunFrame(0.1f);
    animator.SetTrigger("close");
    world.RunFrame(0.1f);
    EXPECT_FALSE(handle);
    // Has no check of its own: the world must simply get through a frame after the animator went
    // away in the middle of one.
    world.RunFrame(0.1f);
}

namespace {

std::vector<std::string> shown;

/// Shows its screen in the menu scene, reloading that scene first when another one is active.
class ShowInMenu : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator, const StateInfo& state, int) override {
        World& world = animator.GetWorld();
        if (world.ActiveScene().BuildIndex() == 0) {
            shown.push_back(state.name);
            return;
        }
        // Subscribes before asking for the load, so the load cannot be missed. The name is copied
        // because the callback runs after OnStateEnter has returned, and the reset lets it answer
        // one load only.
        loaded_ = world.SceneLoaded().Subscribe([this, name = state.name](Scene*) {
            loaded_.Reset();
            shown.push_back(name + " after reload");
        });
        world.LoadScene(0);
    }

private:
    kit::Subscription loaded_;
};

} // namespace

TEST(Animator, AMenuStateEnteredDuringAMatchShowsAfterTheMenuSceneReloads) {
    StateBehaviourTypes::Register<ShowInMenu>();
    shown.clear();
    World world;
    // Menu is added first and so has build index 0, the index that ShowInMenu looks for and loads.
    world.Scenes().Add("Menu", [](World&, Scene&) {});
    world.Scenes().Add("Match", [](World&, Scene&) {});
    world.LoadScene("Match");
    Object& driver = world.CreateObject("Menu driver");
    // The driver carries the behaviour that waits for the menu scene, so it must outlive the match
    // scene that the load replaces.
    world.KeepAcrossScenes(driver);
    auto& animator = driver.AddComponent<Animator>();
    animator.SetController(std::make_shared<Controller>(ReadRecord<Controller>(boost::json::parse(R"({
        "parameters": [{"name": "game ended", "type": "Trigger"}],
        "layers": [{"name": "Base", "states": [{"name": "InGame"}, {"name": "Results", "behaviours": ["ShowInMenu"]}],
          "transitions": [{"from": "InGame", "to": "Results", "conditions": [{"parameter": "game ended", "mode": "If"}]}]}]
    })"))));
    // Ends the game from another component's Update, in the middle of a frame, and notes whether
    // the match scene was still active and nothing shown right after the evaluation.
    struct Teardown : Component {
        Animator* menu;
        bool* sawNothingYet;
        Teardown(Animator* m, bool* saw) : menu(m), sawNothingYet(saw) {}
        void Update() override {
            menu->SetTrigger("game ended");
            menu->Evaluate(0);
            *sawNothingYet = shown.empty() && GetWorld().ActiveScene().Name() == "Match";
        }
    };
    bool sawNothingYet = false;
    world.CreateObject("Teardown").AddComponent<Teardown>(&animator, &sawNothingYet);
    world.RunFrame(0.1f);
    EXPECT_TRUE(sawNothingYet) << "the load waits for the end of the frame";
    EXPECT_EQ(world.ActiveScene().Name(), "Menu");
    EXPECT_EQ(shown, std::vector<std::string>{"Results after reload"});
}

TEST(Animator, LaterLayersWinAndEachCurveThatCannotBeDrivenIsReportedOnce) {
    ComponentTypes::Register<Gauge>();
    World world;
    Object& root = world.CreateObject("Root");
    Object& needle = world.CreateObject("Needle", &root);
    auto& gauge = needle.AddComponent<Gauge>();
    auto& animator = root.AddComponent<Animator>();
    // The Base clip mixes curves that work with five that cannot: a missing object, an unknown
    // property, an unknown axis, an unregistered type, and an empty path, which means the
    // animator's own object, where no Gauge sits. The Top layer drives position.y alone, so
    // scale.z and fill keep what Base gives them.
    animator.SetController(std::make_shared<Controller>(ReadRecord<Controller>(boost::json::parse(R"({
        "clips": [
          {"name": "Base", "length": 1, "loop": true,
           "curves": [{"path": "Needle", "property": "position.y", "keys": [{"time": 0, "value": 1}]},
                      {"path": "Needle", "property": "scale.z", "keys": [{"time": 0, "value": 1}]},
                      {"path": "Needle", "property": "scale.z", "keys": [{"time": 0, "value": 3}]},
                      {"path": "Needle", "property": "Gauge.fill", "keys": [{"time": 0, "value": 0.5}]},
                      {"path": "Missing", "property": "position.x", "keys": [{"time": 0, "value": 1}]},
                      {"path": "Needle", "property": "colour", "keys": [{"time": 0, "value": 1}]},
                      {"path": "Needle", "property": "position.w", "keys": [{"time": 0, "value": 1}]},
                      {"path": "Needle", "property": "Nothing.x", "keys": [{"time": 0, "value": 1}]},
                      {"path": "", "property": "Gauge.fill", "keys": [{"time": 0, "value": 1}]}]},
          {"name": "Over", "length": 1, "loop": true,
           "curves": [{"path": "Needle", "property": "position.y", "keys": [{"time": 0, "value": 7}]}]}],
        "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Base"}]},
                   {"name": "Top", "states": [{"name": "Lift", "clip": "Over"}]}]
    })"))));
    std::vector<std::string> warnings;
    // Subscribed after SetController, so the reports have to come while frames run. Any other
    // warning in these frames would upset the count below.
    auto subscription = Logger::MessageLogged().Subscribe([&](const LogMessage& message) {
        if (message.level == kit::LogLevel::Warning) warnings.push_back(message.text);
    });
    for (int frame = 0; frame < 3; ++frame) world.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(needle.local.position.y, 7) << "the later layer wins";
    EXPECT_FLOAT_EQ(needle.local.scale.z, 3) << "the later curve of one clip wins";
    EXPECT_FLOAT_EQ(gauge.fill, 0.5f);
    const char* reasons[] = {
        "Root\" cannot drive :Gauge.fill: no Gauge on the object", "cannot drive Missing:position.x: no object",
        "cannot drive Needle:Nothing.x: no component type Nothing", "cannot drive Needle:colour: no such property",
        "cannot drive Needle:position.w: no axis w"};
    // Reporting in each frame would give 15 warnings instead of 5. The loop compares by position,
    // and the order is not that of the curves in the clip, so a change in the order of reports
    // fails here too.
    ASSERT_EQ(warnings.size(), std::size(reasons)) << "once each over three frames";
    for (std::size_t i = 0; i < warnings.size(); ++i)
        EXPECT_NE(warnings[i].find(reasons[i]), std::string::npos) << warnings[i];
}

// NOLINTEND(bugprone-unchecked-optional-access)
