/*
 * Tests that component searches, in the world and on one object, find classes by any of their
 * bases and stay right while components come and go. The helper classes differ in where their
 * component base lies, so a pointer that is not adjusted shows up as a wrong address or id. Ids
 * compares whole search results, order included.
 */
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Base : public Component {
public:
    int id = 0;
};

class Derived final : public Base {};

class Other final : public Component {};

/// An interface that components may take on beside their component base.
class Tagged {
public:
    virtual ~Tagged() = default;
    std::string label = "tagged";
};

/// The component base lies after another base here, so a cast to it moves the pointer.
class Padding {
public:
    virtual ~Padding() = default;
    double filler[3] = {1, 2, 3};
};

// Base comes second and Tagged is no Component at all, so finding either from the other takes a
// cast across the whole object.
class Mixed final : public Padding, public Base, public Tagged {};

std::vector<int> Ids(const std::vector<Base*>& found) {
    std::vector<int> ids;
    ids.reserve(found.size());
    for (const Base* base : found) ids.push_back(base->id);
    return ids;
}

} // namespace

TEST(ComponentLookup, SearchesFollowComponentsAddedAndDestroyedAfterTheFirstSearch) {
    World world;
    Object& first = world.CreateObject("First");
    first.AddComponent<Base>().id = 1;
    first.AddComponent<Other>();
    EXPECT_EQ(Ids(world.FindAll<Base>()), (std::vector<int>{1}));

    Object& second = world.CreateObject("Second");
    second.AddComponent<Derived>().id = 2;
    // Both Derived and Mixed must turn up in a search for Base, though neither is exactly that
    // class.
    Mixed& mixed = second.AddComponent<Mixed>();
    mixed.id = 3;
    world.CreateObject("Third").AddComponent<Base>().id = 4;
    EXPECT_EQ(Ids(world.FindAll<Base>()), (std::vector<int>{1, 2, 3, 4})) << "in the order they were added";
    EXPECT_EQ(world.FindFirst<Derived>()->id, 2);

    second.SetActive(false);
    EXPECT_EQ(Ids(world.FindAll<Base>()), (std::vector<int>{1, 4}));
    // The argument true also takes in components on inactive objects; ids 2 and 3 sit on the
    // object just turned off.
    EXPECT_EQ(Ids(world.FindAll<Base>(true)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(world.FindFirst<Derived>(), nullptr);
    EXPECT_EQ(world.FindFirst<Derived>(true)->id, 2);

    world.Destroy(first);
    EXPECT_EQ(Ids(world.FindAll<Base>(true)), (std::vector<int>{2, 3, 4})) << "missing as soon as destroyed";
    world.RunFrame(0.1f);
    EXPECT_EQ(Ids(world.FindAll<Base>(true)), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(world.FindAll<Other>().empty());
    world.CreateObject("Fourth").AddComponent<Other>();
    EXPECT_EQ(world.FindAll<Other>().size(), 1u);

    // Mixed still sits on the inactive object, so this search needs true as well.
    ASSERT_EQ(world.FindAll<Tagged>(true).size(), 1u);
    EXPECT_EQ(world.FindAll<Tagged>(true).front(), static_cast<Tagged*>(&mixed)) << "a cross cast lands on its base";
}

TEST(ComponentLookup, CastsLandOnTheRightBaseForEveryInstanceOfAClass) {
    World world;
    Object& object = world.CreateObject("Object");
    for (int i = 0; i < 3; ++i) {
        Mixed& mixed = object.AddComponent<Mixed>();
        mixed.id = 10 + i;
        Object& own = world.CreateObject("Own " + std::to_string(i));
        Mixed& alone = own.AddComponent<Mixed>();
        alone.id = 20 + i;
        // Asked twice: the first answer for the class is worked out, the second is the kept one.
        for (int round = 0; round < 2; ++round) {
            // static_cast from the concrete class gives the address the lookup has to match;
            // reading the id through the result then proves it is this instance and not an earlier
            // one.
            EXPECT_EQ(own.GetComponent<Base>(), static_cast<Base*>(&alone));
            EXPECT_EQ(own.GetComponent<Base>()->id, 20 + i);
            EXPECT_EQ(own.GetComponent<Tagged>(), static_cast<Tagged*>(&alone));
            EXPECT_EQ(own.GetComponent<Tagged>()->label, "tagged");
            EXPECT_EQ(own.GetComponent<Mixed>(), &alone);
            // Mixed and Derived share only their base, so the miss has to hold on both rounds too.
            EXPECT_EQ(own.GetComponent<Derived>(), nullptr);
        }
    }
    EXPECT_EQ(Ids(object.GetComponents<Base>()), (std::vector<int>{10, 11, 12}));
    object.AddComponent<Derived>().id = 30;
    EXPECT_EQ(Ids(object.GetComponents<Base>()), (std::vector<int>{10, 11, 12, 30}));
    EXPECT_EQ(object.GetComponents<Tagged>().size(), 3u);
}
