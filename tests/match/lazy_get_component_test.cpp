/*
 * Checks a lookup that searches for a component once, from the object of the component it is
 * given, and then keeps its answer. The mode picks where it searches: the object and its
 * descendants, the object alone, or the object and its parent. Since the answer lives in the
 * lookup, the cases turn on the order of adding, destroying and asking. The plural form follows
 * the same rule with a list.
 */
#include "client/match/lazy_get_component.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

namespace {

// Marker is what the lookups search for; Looker merely gives them a place to start.
class Marker : public engine::Component {};
class Looker : public engine::Component {};

using Lookup = client::LazyGetComponent<Marker>;

// A root with a looker, an active child and an inactive child; markers are placed by each case.
struct Tree {
    // Members are initialised in this order, and each one below needs those above it: the world
    // makes the root, the root holds the children, and the child carries the looker.
    engine::World world;
    engine::Object& root = world.CreateObject("root");
    engine::Object& child = world.CreateObject("child", &root);
    engine::Object& hidden = world.CreateObject("hidden", &root);
    Looker& looker = child.AddComponent<Looker>();
    Tree() { hidden.SetActive(false); }
};

TEST(LazyGetComponent, SearchesByModeFromTheStartingObject) {
    struct Case {
        const char* name;
        Lookup lookup;
        const char* placedOn;
        bool found;
    };
    const Case cases[] = {
        {"children, own object", Lookup::InChildren(false), "child", true},
        {"children, inactive skipped", Lookup::InChildren(false), "hidden", false},
        {"siblings, own object", Lookup::InSiblings(), "child", true},
        {"siblings, not the parent", Lookup::InSiblings(), "root", false},
        {"parent, the parent", Lookup::InParent(), "root", true},
    };
    // Copies the case and builds a new tree, so neither a kept answer nor a marker carries over to
    // the next one.
    for (Case c : cases) {
        Tree tree;
        engine::Object& target = std::string(c.placedOn) == "root"    ? tree.root
                                 : std::string(c.placedOn) == "child" ? tree.child
                                                                      : tree.hidden;
        target.AddComponent<Marker>();
        EXPECT_EQ(c.lookup.Get(tree.looker) != nullptr, c.found) << c.name;
    }
}

TEST(LazyGetComponent, InactiveDescendantsAreFoundOnlyWhenAskedFor) {
    Tree tree;
    engine::Object& below = tree.world.CreateObject("below", &tree.child);
    below.SetActive(false);
    Marker& marker = below.AddComponent<Marker>();
    EXPECT_EQ(Lookup::InChildren(false).Get(tree.looker), nullptr);
    EXPECT_EQ(Lookup::InChildren(true).Get(tree.looker), &marker);
}

TEST(LazyGetComponent, KeepsItsFirstAnswerUntilTheFoundComponentIsGone) {
    Tree tree;
    Lookup missing = Lookup::InSiblings();
    // Finding nothing counts as an answer too, and it is kept.
    EXPECT_EQ(missing.Get(tree.looker), nullptr);
    tree.child.AddComponent<Marker>();
    EXPECT_EQ(missing.Get(tree.looker), nullptr) << "a component added later is not noticed";

    Lookup found = Lookup::InSiblings();
    Marker* marker = found.Get(tree.looker);
    ASSERT_NE(marker, nullptr);
    // The root has no marker, so a fresh search among its own components would come back empty.
    Looker& elsewhere = tree.root.AddComponent<Looker>();
    EXPECT_EQ(found.Get(elsewhere), marker) << "later calls do not search from the component they are given";
    marker->Destroy();
    EXPECT_EQ(found.Get(tree.looker), nullptr);
}

TEST(LazyGetComponents, GathersOnceAndDropsTheDestroyed) {
    Tree tree;
    Marker& first = tree.child.AddComponent<Marker>();
    engine::Object& below = tree.world.CreateObject("below", &tree.child);
    below.AddComponent<Marker>();
    tree.hidden.AddComponent<Marker>();
    // Starts at the child, so it gathers the child's marker and the one below; the hidden object
    // is a sibling of the child and stays out.
    auto all = client::LazyGetComponents<Marker>::InChildren(false);
    EXPECT_EQ(all.Get(tree.looker).size(), 2u);
    tree.child.AddComponent<Marker>();
    first.Destroy();
    // The marker added after the first call is not gathered and the destroyed one is dropped,
    // which leaves the one below.
    EXPECT_EQ(all.Get(tree.looker).size(), 1u);
    tree.root.AddComponent<Marker>();
    // A new lookup searches afresh: it finds the child's later marker and the root's, but not the
    // destroyed one, though no frame has run since.
    EXPECT_EQ(client::LazyGetComponents<Marker>::InParent().Get(tree.looker).size(), 2u) << "own object and parent";
}

} // namespace
