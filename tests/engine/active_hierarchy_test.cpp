/*
 * Tests that ActiveInHierarchy follows the flags of an object and its parents, and that components
 * hear of real changes only. The first test runs a list of changes over one small tree and after
 * each compares its five objects with a walk up the parents done by hand. The second counts the
 * callbacks of one component while flags and parents change around it.
 */
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Whether `object` and every parent have their own flag set, walked by hand.
bool Walked(const Object& object) {
    for (const Object* at = &object; at; at = at->Parent())
        if (!at->ActiveSelf()) return false;
    // The flags say nothing of destruction: an object whose flags are all still set counts as
    // inactive once destroyed.
    return !object.IsDestroyed();
}

class EnableCount : public Component {
public:
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

} // namespace

TEST(ActiveHierarchy, FollowsOwnFlagsAndParentsThroughEveryChange) {
    World world;
    Object& root = world.CreateObject("Root");
    Object& middle = world.CreateObject("Middle", &root);
    Object& leaf = world.CreateObject("Leaf", &middle);
    Object& other = world.CreateObject("Other");
    Object& stray = world.CreateObject("Stray", &other);
    const std::vector<Object*> all{&root, &middle, &leaf, &other, &stray};
    auto check = [&](const std::string& step) {
        for (const Object* object : all)
            EXPECT_EQ(object->ActiveInHierarchy(), Walked(*object)) << step << ": " << object->Name();
    };

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other, so their order matters: leaf comes on while root is off and
    // must stay inactive until the next step turns root on.
    const std::vector<Step> steps{
        {"leaf off", [&] { leaf.SetActive(false); }},
        {"root off", [&] { root.SetActive(false); }},
        {"leaf on under an inactive root", [&] { leaf.SetActive(true); }},
        {"root on", [&] { root.SetActive(true); }},
        {"other off", [&] { other.SetActive(false); }},
        {"middle moved under the inactive other", [&] { middle.SetParent(&other); }},
        {"stray off under the inactive other", [&] { stray.SetActive(false); }},
        {"middle back to a root", [&] { middle.SetParent(nullptr); }},
        {"middle off, then under the root",
         [&] {
             middle.SetActive(false);
             middle.SetParent(&root);
         }},
        {"middle on", [&] { middle.SetActive(true); }},
        {"other on", [&] { other.SetActive(true); }},
        {"stray on", [&] { stray.SetActive(true); }},
    };
    check("made");
    for (const Step& step : steps) {
        step.change();
        check(step.name);
    }

    other.SetActive(false);
    Object& late = world.CreateObject("Late", &stray);
    EXPECT_FALSE(late.ActiveInHierarchy()) << "made under an inactive parent";
    other.SetActive(true);
    EXPECT_TRUE(late.ActiveInHierarchy());
    // Leaf, middle and root all have their flags set here, so only the destruction can make the
    // answer false, with no frame run in between.
    world.Destroy(leaf);
    EXPECT_FALSE(leaf.ActiveInHierarchy()) << "destroyed objects are never active";
}

TEST(ActiveHierarchy, ComponentsHearEachChangeOfTheirObjectsActivityOnce) {
    World world;
    Object& root = world.CreateObject("Root");
    Object& child = world.CreateObject("Child", &root);
    Object& elsewhere = world.CreateObject("Elsewhere");
    auto& count = child.AddComponent<EnableCount>();
    ASSERT_EQ(count.enables, 1);

    child.SetActive(false);
    // Child is already off, so neither this nor setting its own flag again under the inactive root
    // may reach the component.
    root.SetActive(false);
    child.SetActive(true);
    EXPECT_EQ(count.disables, 1) << "still inactive through its parent";
    child.SetParent(&elsewhere);
    EXPECT_EQ(count.enables, 2) << "active again under an active parent";
    elsewhere.SetActive(false);
    EXPECT_EQ(count.disables, 2);
    // A move from one inactive parent to another is silent; the third enable comes with root.
    child.SetParent(&root);
    root.SetActive(true);
    EXPECT_EQ(count.enables, 3);
    EXPECT_TRUE(count.IsActiveAndEnabled());
}
