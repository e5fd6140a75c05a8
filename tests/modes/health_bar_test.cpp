/*
 * Checks the health bar first as a widget alone, given a maximum, a health value and time steps by
 * hand, then fed from a hero's simulation state through its view. Bar builds the object tree
 * together with a host that supplies the segment markers UpdateMaxHealth asks for. The second half
 * runs frames inside Between, so that the feed can read the arena's state while the world updates.
 */
#include "client/foundation/show_hide.h"
#include "client/modes/combat/health_bar.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/world.h"
#include "sim/state/entity_behaviors.h"
#include "tests/behaviours/fixtures/effects_arena.h"
#include "tests/modes/fake_host.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using client::HealthBar;

/// A host whose segment markers are plain rectangles 10 units wide.
struct MarkerHost : modestest::FakeHost {
    // Not owned, and it has to be set before the first marker is asked for; Bar does so at the
    // start of its constructor.
    engine::World* world = nullptr;
    engine::Object* Instantiate(const std::string& name, engine::Object* parent) override {
        instantiated.push_back(name);
        engine::Object& marker = world->CreateObject("Marker", parent);
        marker.AddComponent<engine::RectTransform>().size = {10, 14};
        return &marker;
    }
};

/// A bar 120 units wide with its two sliders and a row of segments ending in a last one 10 units wide.
struct Bar {
    // The world is declared before the host, so on destruction the host is removed first, while
    // its world still exists.
    engine::World world;
    MarkerHost host;
    HealthBar* bar = nullptr;
    engine::Slider* health = nullptr;
    engine::Slider* under = nullptr;
    engine::RectTransform* last = nullptr;
    engine::Object* row = nullptr;

    Bar() {
        host.world = &world;
        engine::Object& root = world.CreateObject("Health");
        bar = &root.AddComponent<HealthBar>();
        bar->divisionView = "marker";
        bar->underHealthFreezeTime = 0.5f;
        // At 40 points a second, a step of 0.5 s moves the under bar by 20.
        bar->underHealthTransitionSpeed = 40;
        health = &world.CreateObject("Bar", &root).AddComponent<client::BarGauge>();
        under = &world.CreateObject("Under", &root).AddComponent<client::BarGauge>();
        row = &world.CreateObject("Divisions", &root);
        row->AddComponent<engine::RectTransform>().size = {120, 14};
        engine::Object& end = world.CreateObject("Last", row);
        last = &end.AddComponent<engine::RectTransform>();
        last->size = {10, 14};
        bar->healthSlider = health;
        bar->underHealthSlider = under;
        bar->divisions = row;
        bar->refLastDivision = &end;
    }
    [[nodiscard]] int Markers() const { return static_cast<int>(row->Children().size()) - 1; }
};

// A maximum of 102 gives 20 full segments and 2 of 5 points, a share of 0.4. The total is 10 × 20
// + 10 × 0.4 = 204, so the last segment gets 120 × 4 / 204, about 2.35. An exact multiple such as
// 100 ends in a full last segment, with 19 markers before it and no empty remainder.
TEST(HealthBar, SegmentsOfFivePointsWithAPartialLastOneFillTheRow) {
    for (auto [max, markers, share] :
         {std::tuple{100.0f, 19, 1.0f}, {102.0f, 20, 0.4f}, {5.0f, 0, 1.0f}, {3.0f, 0, 0.6f}, {0.0f, 0, 0.0f}}) {
        Bar b;
        b.bar->UpdateMaxHealth(max);
        EXPECT_EQ(b.Markers(), markers) << max;
        EXPECT_EQ(b.health->maxValue, max);
        EXPECT_EQ(b.under->maxValue, max);
        // The row shares its width in proportion: a marker takes 10, the last segment 10 × its share.
        const float total = 10.0f * static_cast<float>(markers) + 10.0f * share;
        EXPECT_NEAR(b.last->size.x, total > 0 ? 120.0f * 10.0f * share / total : 0.0f, 1e-3) << max;
        if (markers > 0) {
            EXPECT_NEAR(b.row->Children().front()->GetComponent<engine::RectTransform>()->size.x,
                        120.0f * 10.0f / total, 1e-3);
            EXPECT_EQ(b.row->Children().back(), &b.last->GetObject()) << "markers go before the last segment";
        }
    }
}

TEST(HealthBar, RebuildsItsSegmentsOnlyWhenTheMaximumChanges) {
    Bar b;
    // The repeated 102 asks for no new markers. Going back to 102 after 100 builds all 20 again,
    // since the earlier ones are not kept.
    for (float max : {102.0f, 102.0f, 100.0f, 102.0f}) b.bar->UpdateMaxHealth(max);
    EXPECT_EQ(b.host.instantiated.size(), 20u + 19u + 20u);
    b.world.RunFrame(0.01f);
    EXPECT_EQ(b.Markers(), 20) << "the markers of earlier maxima are gone";
}

TEST(HealthBar, TheUnderBarWaitsAfterDamageThenDrainsNeverPastTheHealth) {
    Bar b;
    b.bar->UpdateMaxHealth(100);
    b.bar->UpdateHealth(100);
    EXPECT_EQ(b.health->value, 100);
    EXPECT_EQ(b.under->value, 100) << "healing shows at once";
    // From 0, half a second at 40 points a second gives 20. The step of 10 s that follows would
    // cover 400 and stops at the health of 100.
    b.bar->Step(0.5f);
    EXPECT_NEAR(b.under->value, 20, 1e-4) << "its own value climbs from where it was, behind the health bar";
    b.bar->Step(10);
    EXPECT_EQ(b.under->value, 100);

    b.bar->UpdateHealth(60);
    EXPECT_EQ(b.health->value, 60);
    b.bar->Step(0.4f);
    EXPECT_EQ(b.under->value, 100) << "frozen";
    b.bar->UpdateHealth(50);
    b.bar->Step(0.4f);
    EXPECT_EQ(b.under->value, 100) << "a second hit restarts the freeze";
    // The second hit restarted the 0.5 s wait, of which 0.4 s have passed. This step ends the wait
    // and drains for its whole 0.2 s: 100 − 0.2 × 40 = 92.
    b.bar->Step(0.2f);
    EXPECT_NEAR(b.under->value, 92, 1e-4) << "then drains at the transition speed";
    b.bar->Step(5);
    EXPECT_EQ(b.under->value, 50);
}

/// A hero of the arena under a bar that sits on its view.
class SimHealthBars : public sim::effects_testing::Arena {
protected:
    Bar b_;
    client::SimHealthBar* feed_ = nullptr;
    engine::Object* shown_ = nullptr;
    sim::EntityRefCharacter heroRef_;

    void SetUp() override {
        Start();
        Between([&] { heroRef_ = AddCharacter({kit::FP(0), kit::FP(0)})->GetRef(); });
        b_.host.viewEntity = heroRef_;
        engine::Object& root = b_.bar->GetObject();
        feed_ = &root.AddComponent<client::SimHealthBar>();
        feed_->healthBar = b_.bar;
        root.AddComponent<client::ShowAndHideByDelegatingToChildren>().cachingBehavior =
            client::ShowAndHideByDelegatingToChildren::CachingBehavior::None;
        // The root's component passes showing and hiding on to this child, so its active flag
        // tells whether the bar is shown.
        shown_ = &b_.health->GetObject();
        shown_->AddComponent<client::ShowAndHideWithEnableAndDisable>();
    }
    void Frame() {
        Between([&] { b_.world.RunFrame(1.0f / 60); });
    }
};

TEST_P(SimHealthBars, FeedTheHealthAndMaximumOfTheHeroAndShowTheBar) {
    Between([&] {
        auto* health = sim::Entity::FindState<sim::Behavior_Health>(&Get<sim::Character>(heroRef_)->_entity);
        ASSERT_NE(health, nullptr);
        health->Fields.max = kit::FP(140);
        health->Fields.remaining = kit::FP(90);
    });
    // Starting from hidden proves that the feed itself turns the bar on.
    shown_->SetActive(false);
    Frame();
    EXPECT_EQ(b_.health->value, 90);
    EXPECT_EQ(b_.bar->currentMax, 140.0f) << "the state's own maximum, raised by power-ups";
    EXPECT_TRUE(shown_->ActiveSelf());
}

TEST_P(SimHealthBars, HideWhenTheEntityIsNoHealthStateAndKeepStillWhenItIsGone) {
    // In this mode the viewed entity itself is taken as the health state. A character is the wrong
    // kind, which hides the bar; an entity that no longer exists instead leaves both visibility
    // and value as they were.
    feed_->mode = client::SimHealthBar::Mode::HealthComponent;
    Frame();
    EXPECT_FALSE(shown_->ActiveSelf()) << "a character is not itself a health state";
    EXPECT_FALSE(b_.bar->currentMax.has_value());

    feed_->mode = client::SimHealthBar::Mode::Character;
    Frame();
    ASSERT_TRUE(shown_->ActiveSelf());
    const float before = b_.health->value;
    b_.host.viewEntity = sim::EntityRef{};
    Frame();
    EXPECT_TRUE(shown_->ActiveSelf()) << "a missing entity changes nothing";
    EXPECT_EQ(b_.health->value, before);
}

SIM_ARENA_SUITE(SimHealthBars);

} // namespace
