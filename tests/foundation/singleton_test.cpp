/*
 * Checks how singleton components claim and give up the static instance of their type as objects
 * and scenes come and go, and how a seam slot holds a pointer to an installed implementation. The
 * first component to register wins and later ones are destroyed with their objects, whereas in a
 * slot the last one installed wins. Scene loads separate the two singleton kinds: a plain one ends
 * with its scene, a persistent one stays.
 */
#include "client/foundation/seam_slot.h"
#include "client/foundation/singleton.h"

#include <gtest/gtest.h>

using namespace client;

namespace {

// Queue and Other have the same base template but different arguments, so they get separate static
// instances.
class Hub : public PersistentSingleton<Hub> {};
class Queue : public Singleton<Queue> {};
class Other : public Singleton<Other> {};

struct Service : SeamSlot<Service> {
    virtual ~Service() = default;
};
struct Implementation : Service {};

// Member order matters: the subscription is destroyed before the lines its handler writes to. The
// handler captures this, so an instance must not be copied or moved.
struct LogLines {
    std::vector<std::string> lines;
    kit::Subscription subscription =
        engine::Logger::MessageLogged().Subscribe([this](const engine::LogMessage& m) { lines.push_back(m.text); });
};

} // namespace

TEST(Singletons, TheFirstRegistersAndADuplicateLosesItsWholeObject) {
    engine::World world;
    LogLines log;
    int raised = 0;
    // Subscribed before the first component is added, so a count of 1 covers both: the first
    // registration raises the event and the duplicate does not.
    kit::Subscription subscription = Queue::InstanceSet().Subscribe([&] { ++raised; });
    auto& first = world.CreateObject("First").AddComponent<Queue>();
    engine::Object& second = world.CreateObject("Second");
    second.AddComponent<Queue>();
    EXPECT_EQ(Queue::Instance(), &first);
    EXPECT_EQ(raised, 1);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                        "Already have a singleton for Queue. Destroying the one on Second."),
              log.lines.end());
    // The duplicate's object is looked up only after a frame has run, which gives the destruction
    // time to take effect.
    world.RunFrame(0.1f);
    EXPECT_EQ(world.Find("Second"), nullptr);
    EXPECT_EQ(Queue::Instance(), &first) << "the duplicate's end leaves the registered one";
    EXPECT_FALSE(Other::InstanceExists()) << "each type has its own instance";
}

TEST(Singletons, SceneSingletonsEndWithTheirSceneAndPersistentOnesSurvive) {
    engine::World world;
    world.Scenes().Add("Menu", [](engine::World& w, engine::Scene&) {
        w.CreateObject("Queue").AddComponent<Queue>();
        w.CreateObject("Hub").AddComponent<Hub>();
    });
    world.Scenes().Add("Match",
                       [](engine::World& w, engine::Scene&) { w.CreateObject("Hub copy").AddComponent<Hub>(); });
    world.LoadScene("Menu");
    Hub* hub = Hub::Instance();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(Queue::InstanceExists());
    world.LoadScene("Match");
    EXPECT_FALSE(Queue::InstanceExists());
    EXPECT_EQ(Hub::Instance(), hub);
    EXPECT_EQ(world.Find("Hub copy"), nullptr) << "the copy in the new scene is a duplicate";
    // Loading Menu again also creates a second Hub, which has to lose against the one kept from
    // the first load.
    world.LoadScene("Menu");
    EXPECT_TRUE(Queue::InstanceExists()) << "the next scene's queue registers again";
    EXPECT_EQ(Hub::Instance(), hub);
}

TEST(SeamSlots, HoldTheLastInstalledImplementationUntilItIsTakenOut) {
    Implementation first;
    Implementation second;
    EXPECT_EQ(Service::Get(), nullptr) << "callers work without one";
    Service::Set(&first);
    Service::Set(&second);
    EXPECT_EQ(Service::Get(), &second);
    Service::Remove(&first);
    EXPECT_EQ(Service::Get(), &second) << "one that was replaced does not take out its successor";
    // The slot is not a stack: taking out the second leaves it empty and does not bring back the
    // first.
    Service::Remove(&second);
    EXPECT_EQ(Service::Get(), nullptr);
}
