/*
 * Runs a World frame by frame and checks which component hooks fire, in what order, and what
 * becomes of objects, scenes and event listeners that are disabled, destroyed or replaced.
 * Recorders write entries such as a.update into a call list owned by the test, which often clears
 * it after the set-up so that only the hooks under study remain. Small helper components destroy
 * targets or throw during Update. The SceneTree and Transforms tests cover lookup, child order,
 * reparenting and placement.
 */
#include "platform/engine/frame_renderer.h"
#include "tests/engine/recorder.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::AddRecorder;
using engine::testing::LogCapture;
using engine::testing::Recorder;

namespace {

class DrawCounter : public FrameRenderer {
public:
    // Must be set before the first frame, because Render dereferences it unchecked.
    std::vector<std::string>* calls;
    void Render(World&) override { calls->emplace_back("draw"); }
};

class Thrower : public Component {
protected:
    void Update() override { throw std::runtime_error("broken update"); }
};

// Repeats the destruction in each update while a pointer is set, so a test that runs further
// frames must clear the pointer once its target is gone.
class DestroyOther : public Component {
public:
    Object* victim = nullptr;
    Component* victimComponent = nullptr;

protected:
    void Update() override {
        if (victim) GetWorld().Destroy(*victim);
        if (victimComponent) victimComponent->Destroy();
    }
};

} // namespace

TEST(Lifecycle, HooksRunInFrameOrder) {
    std::vector<std::string> calls;
    World world;
    DrawCounter renderer;
    renderer.calls = &calls;
    world.SetRenderer(&renderer);
    world.Clock().fixedDeltaTime = 0.1f;
    Object& object = world.CreateObject("A");
    AddRecorder(object, calls, "a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.create", "a.enable"})) << "start waits for the first frame";
    calls.clear();
    world.RunFrame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "a.input", "a.fixed", "a.update", "a.animate", "a.late",
                                               "a.cameras", "draw", "a.endofframe"}));
    calls.clear();
    // The first frame used up its 0.1 s in one fixed step, so only 0.05 s has gathered here and
    // a.update follows directly on a.input.
    world.RunFrame(0.05f);
    EXPECT_EQ(calls.at(1), "a.update") << "no fixed step before a whole fixed interval has passed";
}

TEST(Lifecycle, EveryComponentReadsInputBeforeAnyUpdates) {
    std::vector<std::string> calls;
    World world;
    // With a fixed interval of zero no fixed hooks run, which keeps them out of the expected
    // order.
    world.Clock().fixedDeltaTime = 0;
    AddRecorder(world.CreateObject("Runner"), calls, "runner");
    AddRecorder(world.CreateObject("Controls"), calls, "controls");
    world.RunFrame(0.016f);
    // Drops the create, enable and start entries, so that the next frame's log begins with the
    // input hooks.
    calls.clear();
    world.RunFrame(0.016f);
    ASSERT_GE(calls.size(), 4U);
    const std::vector<std::string> firstFour(calls.begin(), calls.begin() + 4);
    EXPECT_EQ(firstFour,
              (std::vector<std::string>{"runner.input", "controls.input", "runner.update", "controls.update"}))
        << "a component added after another still reads its input before the other updates";
}

TEST(Lifecycle, ActivationDrivesCreateEnableAndDisable) {
    std::vector<std::string> calls;
    World world;
    Object& parent = world.CreateObject("Parent");
    Object& child = world.CreateObject("Child", &parent);
    // Must come before the recorder is added: on an active object the create and enable hooks
    // would run at once.
    parent.SetActive(false);
    Recorder& recorder = AddRecorder(child, calls, "c");
    EXPECT_TRUE(calls.empty()) << "an inactive object defers creation";
    world.RunFrame(0.016f);
    EXPECT_TRUE(calls.empty());

    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.create", "c.enable"}));
    calls.clear();
    recorder.SetEnabled(false);
    // A repeated disable changes nothing and sends no second c.disable; nor does deactivating the
    // child, whose recorder is already off.
    recorder.SetEnabled(false);
    child.SetActive(false);
    recorder.SetEnabled(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.disable"})) << "enabling on an inactive object sends nothing";
    // The flag set while the child was inactive takes effect now, so the enable hook arrives with
    // the activation.
    child.SetActive(true);
    EXPECT_EQ(calls.back(), "c.enable");
    EXPECT_TRUE(child.ActiveSelf() && child.ActiveInHierarchy());
}

TEST(Lifecycle, DestructionWaitsForTheEndOfTheFrameButStopsUpdatesAtOnce) {
    std::vector<std::string> calls;
    World world;
    world.Clock().fixedDeltaTime = 0;
    Object& killer = world.CreateObject("Killer");
    Object& victim = world.CreateObject("Victim");
    Object& child = world.CreateObject("Child", &victim);
    auto& destroyer = killer.AddComponent<DestroyOther>();
    AddRecorder(victim, calls, "v");
    AddRecorder(child, calls, "c");
    // Lets the recorders start, so that no start hooks mix with the destruction below.
    world.RunFrame(0.016f);
    calls.clear();

    destroyer.victim = &victim;
    // Points at the victim's child rather than the victim, to show that destruction reaches
    // descendants and empties handles to them.
    Handle<Object> handle = &child;
    world.RunFrame(0.016f);
    // The killer was created first and updates first, so the victims have read input but get no
    // update, animate or late hook. The parent is torn down before its child.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"v.input", "c.input", "v.disable", "v.destroy", "c.disable", "c.destroy"}));
    EXPECT_FALSE(handle);
    // Using an emptied handle throws instead of following a null pointer.
    EXPECT_THROW(handle->Name(), MissingObjectError);
    EXPECT_EQ(world.Find("Victim"), nullptr);
    // The raw pointer now dangles; left set, the next update would pass a destroyed object to
    // Destroy.
    destroyer.victim = nullptr;
    world.RunFrame(0.016f);
}

TEST(Lifecycle, AComponentDestroyedByAnEarlierOneGetsNoUpdateThatFrame) {
    std::vector<std::string> calls;
    World world;
    world.Clock().fixedDeltaTime = 0;
    Object& object = world.CreateObject("A");
    // Added before the recorder on the same object, so its update runs first.
    auto& destroyer = object.AddComponent<DestroyOther>();
    Recorder& victim = AddRecorder(object, calls, "v");
    world.RunFrame(0.016f);
    calls.clear();
    destroyer.victimComponent = &victim;
    Handle<Recorder> handle = &victim;
    world.RunFrame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"v.input", "v.disable", "v.destroy"}));
    // The component alone is gone; its object lives on and can still be asked.
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_FALSE(handle);
}

TEST(Lifecycle, AnErrorInOneHookIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> calls;
    World world;
    LogCapture log;
    Object& object = world.CreateObject("Broken");
    object.AddComponent<Thrower>();
    AddRecorder(object, calls, "r");
    world.RunFrame(0.016f);
    EXPECT_TRUE(log.Contains("Error in Update of Thrower on \"Broken\": broken update"));
    // The recorder sits on the same object as the throwing component and still gets the later
    // hooks of that frame.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "r.late"), calls.end());
}

TEST(Lifecycle, FocusAndQuitReachStartedComponents) {
    std::vector<std::string> calls;
    World world;
    AddRecorder(world.CreateObject("A"), calls, "a");
    // Gives the recorder its start hook before the notifications are sent.
    world.RunFrame(0.016f);
    calls.clear();
    world.NotifyFocus(false);
    world.NotifyPause(true);
    world.Quit();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.blur", "a.pause", "a.quit"}));
    EXPECT_TRUE(world.QuitRequested());
}

TEST(SceneTree, FindsComponentsByBaseClassOnSelfParentsAndChildren) {
    std::vector<std::string> calls;
    World world;
    Object& root = world.CreateObject("Root");
    Object& middle = world.CreateObject("Middle", &root);
    Object& leaf = world.CreateObject("Leaf", &middle);
    Recorder& top = AddRecorder(root, calls, "top");
    Recorder& bottom = AddRecorder(leaf, calls, "bottom");
    // The search begins at the object itself, and a derived component satisfies a request for its
    // base class.
    EXPECT_EQ(leaf.GetComponentInParent<Component>(), &bottom);
    EXPECT_EQ(middle.GetComponentInParent<Recorder>(), &top);
    EXPECT_EQ(middle.GetComponentInChildren<Recorder>(), &bottom);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2u);
    middle.SetActive(false);
    // Leaf is active itself but lies below the inactive Middle, so only the recorder on Root is
    // left.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u) << "inactive children are skipped";
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(world.Find("Root/Middle/Leaf"), &leaf);
    EXPECT_EQ(leaf.Path(), "Root/Middle/Leaf");
}

TEST(SceneTree, ChildrenKeepTheirOrderAndCanMove) {
    World world;
    Object& root = world.CreateObject("Root");
    for (const char* name : {"a", "b", "c"}) world.CreateObject(name, &root);
    // Moves c from index 2 to the front; a and b shift back and keep their order.
    root.Child(2).SetSiblingIndex(0);
    std::string order;
    for (Object* child : root.Children()) order += child->Name();
    EXPECT_EQ(order, "cab");
    Object& other = world.CreateObject("Other");
    other.local.position = {5, 0, 0};
    root.Child(0).SetParent(&other, true);
    EXPECT_EQ(other.Child(0).Name(), "c");
    // c stood at the world origin and Other is at x = 5, so the local x must become 0 - 5 = -5.
    EXPECT_NEAR(other.Child(0).local.position.x, -5.0f, 1e-5f) << "keeping the world placement";
    // Hanging an object below its own child would close a loop in the tree.
    EXPECT_THROW(other.SetParent(&other.Child(0)), std::invalid_argument);
}

TEST(Transforms, YawTurnsForwardToRightAndParentsCompose) {
    World world;
    Object& parent = world.CreateObject("Parent");
    parent.local.SetEulerDegrees({0, 90, 0});
    parent.local.position = {1, 2, 3};
    Object& child = world.CreateObject("Child", &parent);
    child.local.position = {0, 0, 1};
    const glm::vec3 forward = parent.Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    const glm::vec3 position = child.Position();
    // The parent's yaw turns the child's local offset of 1 along z into 1 along x, so x is 1 + 1 =
    // 2 and z stays 3.
    EXPECT_NEAR(position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(position.z, 3.0f, 1e-5f);
    // One rotation can be written as several Euler triples, so the round trip can be compared only
    // for angles already in the form EulerDegrees returns.
    for (glm::vec3 euler : {glm::vec3(10, 20, 30), glm::vec3(-45, 170, 5), glm::vec3(80, -60, -20)}) {
        Transform t;
        t.SetEulerDegrees(euler);
        const glm::vec3 back = t.EulerDegrees();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], euler[i], 1e-3f) << i;
    }
}

TEST(Scenes, LoadByNameOrIndexAndKeepSurvivors) {
    std::vector<std::string> calls;
    World world;
    world.Clock().fixedDeltaTime = 0;
    // Scenes are numbered in the order they are added: Menu is 0 and Match is 1.
    world.Scenes().Add("Menu", [&](World& w, Scene&) { AddRecorder(w.CreateObject("MenuRoot"), calls, "menu"); });
    world.Scenes().Add("Match", [&](World& w, Scene&) { w.CreateObject("Arena"); });
    std::vector<std::string> loaded;
    kit::Subscription subscription =
        world.SceneLoaded().Subscribe([&](Scene* scene) { loaded.push_back(scene->Name()); });
    world.LoadScene(0);
    Object& keeper = world.CreateObject("Keeper");
    // Without this the keeper, and the loader added to it below, would go with the Menu scene.
    world.KeepAcrossScenes(keeper);
    world.RunFrame(0.016f);

    calls.clear();
    struct Loader : Component {
        bool menuStayed = false;
        void Update() override {
            GetWorld().LoadScene("Match");
            // Finding the old root right after the request shows that the scene has not been
            // swapped yet.
            menuStayed = GetWorld().Find("MenuRoot") != nullptr;
        }
    };
    auto& loader = keeper.AddComponent<Loader>();
    world.RunFrame(0.016f);
    EXPECT_TRUE(loader.menuStayed) << "inside a frame the load waits for its end";
    // The old scene still gets the rest of its frame, up to endofframe, before it is disabled and
    // destroyed.
    EXPECT_EQ(calls, (std::vector<std::string>{"menu.input", "menu.update", "menu.animate", "menu.late", "menu.cameras",
                                               "menu.endofframe", "menu.disable", "menu.destroy"}));
    EXPECT_EQ(world.ActiveScene().Name(), "Match");
    EXPECT_EQ(world.ActiveScene().BuildIndex(), 1);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("Arena"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu", "Match"}));
    // An unknown name and an index out of range give different exception types.
    EXPECT_THROW(world.LoadScene("Nowhere"), std::invalid_argument);
    EXPECT_THROW(world.LoadScene(7), std::out_of_range);
}

TEST(Events, ComponentsHearEventsOnlyWhileActiveAndNotOnceDestroyed) {
    World world;
    // Declared after the world, so it is destroyed first, while a listening component still
    // exists.
    kit::HandlerList<int> hit;
    struct Listener : Component {
        kit::HandlerList<int>* event;
        Handle<Object> victim;
        std::vector<int> heard;
        // The list has to arrive through the constructor, because on an active object OnCreate
        // already runs inside AddComponent.
        explicit Listener(kit::HandlerList<int>* e) : event(e) {}
        void OnCreate() override {
            Listen(*event, [this](int value) {
                heard.push_back(value);
                if (Object* target = victim.Get()) GetWorld().Destroy(*target);
            });
        }
    };
    Object& a = world.CreateObject("A");
    Object& b = world.CreateObject("B");
    auto& first = a.AddComponent<Listener>(&hit);
    auto& second = b.AddComponent<Listener>(&hit);
    hit.Raise(1);
    second.SetEnabled(false);
    hit.Raise(2);
    second.SetEnabled(true);
    // From the next raise on, the first listener destroys the second one's object before the
    // second is reached.
    first.victim = &b;
    hit.Raise(3);
    EXPECT_EQ(first.heard, (std::vector<int>{1, 2, 3}));
    // Value 2 is missed while disabled. For 3 the listener is enabled again, but its object is
    // already marked for destruction, which is enough to silence it.
    EXPECT_EQ(second.heard, (std::vector<int>{1})) << "disabled, then destroyed by the first listener";
    world.RunFrame(0.1f);
    hit.Raise(4);
    EXPECT_EQ(first.heard.back(), 4);
}

TEST(Events, SubscriptionsEndWithTheirObjectEvenDuringARaise) {
    kit::HandlerList<int> event;
    std::vector<int> seen;
    // Declared before the first subscription so that its handler can capture it; it is filled in
    // afterwards.
    kit::Subscription second;
    kit::Subscription first = event.Subscribe([&](int value) {
        seen.push_back(value);
        second.Reset();
    });
    second = event.Subscribe([&](int value) { seen.push_back(-value); });
    // The first handler ends the second subscription in the middle of this raise, so -1 is never
    // recorded.
    event.Raise(1);
    // The handler resets the second subscription again, which has no effect once it has ended.
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    auto outlived = std::make_unique<kit::HandlerList<int>>();
    kit::Subscription late = outlived->Subscribe([](int) {});
    outlived.reset();
    // The list is already gone, so the subscription must cope with outliving it.
    late.Reset();
}

TEST(Lifecycle, EndingTheWorldDisablesAndDestroysEverything) {
    // Lives outside the block because the recorders still write to it while the world is being
    // destroyed.
    std::vector<std::string> calls;
    {
        World world;
        Object& keeper = world.CreateObject("Keeper");
        AddRecorder(keeper, calls, "k");
        world.KeepAcrossScenes(keeper);
        AddRecorder(world.CreateObject("Plain"), calls, "p");
        // Leaves only the hooks that the end of the world itself sends.
        calls.clear();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"k.disable", "k.destroy", "p.disable", "p.destroy"}));
}
