/*
 * Tests three ways of switching objects on and off together. TabbedPages collects the enabled
 * pages and builds a bar of tabs from a template; a pressed tab fires an animator trigger whose
 * state behaviour shows the page and its host. ShowAndHideByDelegatingToChildren passes show and
 * hide on to child components, cached or looked up afresh. ShowHideOverlay sets its visuals from
 * listed screens and blocking objects, until other code changes them. Tabs, states and the overlay
 * take effect in a frame, so the tests run one before checking.
 */
#include "client/flow/menu/show_hide_overlay.h"
#include "client/flow/menu/tabbed_pages.h"
#include "client/foundation/show_hide.h"
#include "tests/flow/menu_fixture.h"

#include <gmock/gmock.h>

using namespace menu_test;
using client::UI::TabbedPages;

namespace {

/// A page whose tab is switched by the test, opened by the trigger of its name.
template <class T>
class Page : public client::UI::Screen<T>, public client::UI::TabbedPage {
    // The private constructor with T as a friend lets just T build on Page<T>; a class deriving
    // from another type's page could not be constructed.
    Page() = default;
    friend T;

public:
    bool enabled = true;
    std::string trigger;
    int shows = 0;
    void OnShowScreen(bool first) override {
        static_cast<void>(first);
        ++shows;
    }
    bool TabEnabled() const override { return enabled; }
    std::string AnimatorTrigger() const override { return trigger; }
};
class Heroes : public Page<Heroes> {
public:
    BOOST_DESCRIBE_CLASS(Heroes, (client::UI::Screen<Heroes>), (), (), ())
};
class Maps : public Page<Maps> {
public:
    BOOST_DESCRIBE_CLASS(Maps, (client::UI::Screen<Maps>), (), (), ())
};
// The controller below refers to these by name, so they have to be registered before it is loaded.
class HeroesBehavior : public client::TabbedPagesBehavior<Heroes> {};
class MapsBehavior : public client::TabbedPagesBehavior<Maps> {};

class TabsTest : public testing::Test {
protected:
    TabsTest() {
        RegisterTypes();
        // The fixture is built anew for each test, but the type registry is static; the local
        // static registers the types once per run.
        static const bool once = [] {
            engine::StateBehaviourTypes::Register<HeroesBehavior>();
            engine::StateBehaviourTypes::Register<MapsBehavior>();
            return true;
        }();
        static_cast<void>(once);
        world_.Scenes().Add("Menu", [](engine::World&, engine::Scene&) {});
        world_.LoadScene("Menu");
        engine::Object& navigation = world_.CreateObject("Navigation");
        animator_ = &navigation.AddComponent<engine::Animator>();
        // The transitions name no source state, so either page can be opened from wherever the
        // animator is, including from the other page.
        animator_->SetController(ControllerFrom(R"({
          "parameters": [{"name": "heroes", "type": "Trigger"}, {"name": "maps", "type": "Trigger"}],
          "layers": [{"name": "Menu", "states": [{"name": "Idle"},
                        {"name": "Heroes", "behaviours": ["HeroesBehavior"]},
                        {"name": "Maps", "behaviours": ["MapsBehavior"]}],
                      "transitions": [{"to": "Heroes", "conditions": [{"parameter": "heroes"}]},
                                      {"to": "Maps", "conditions": [{"parameter": "maps"}]}]}]})"));
        navigation.AddComponent<client::MenuUIAnimator>();

        // The host stays inactive until its references are filled, so it can't start with one of
        // them null.
        engine::Object& hostObject = Inactive("Tabs");
        engine::Object& panel = world_.CreateObject("Panel", &hostObject);
        bar_ = &world_.CreateObject("Bar", &panel);
        engine::Object& pages = world_.CreateObject("Pages", &hostObject);
        engine::Object& tabView = Inactive("Tab view", &panel);
        auto& tab = tabView.AddComponent<client::UI::Tab>();
        tab.button = &tabView.AddComponent<engine::Button>();
        tab.text = &world_.CreateObject("Label", &tabView).AddComponent<engine::Text>();
        tabView.SetActive(false);
        host_ = &hostObject.AddComponent<TabbedPages>();
        host_->panel = &panel;
        host_->placeTabsUnder = bar_;
        host_->pages = &pages;
        host_->tabView = &tab;
        hostObject.SetActive(true);

        heroes_ = &AddPage<Heroes>("Heroes", pages, "heroes");
        // A child that isn't a page, which the host has to pass over.
        world_.CreateObject("Decoration", &pages);
        maps_ = &AddPage<Maps>("Maps", pages, "maps");
        // The tests start with one enabled page; enabling this one changes the number.
        maps_->enabled = false;
        world_.RunFrame(0.1f);
    }

    engine::Object& Inactive(std::string name, engine::Object* parent = nullptr) {
        engine::Object& object = world_.CreateObject(std::move(name), parent);
        object.SetActive(false);
        return object;
    }
    // The panel and trigger are filled before activation, as the host's references are; the order
    // of calls is the order of the tabs.
    template <class T>
    T& AddPage(const std::string& name, engine::Object& pages, std::string trigger) {
        engine::Object& object = Inactive(name, &pages);
        auto& page = object.AddComponent<T>();
        page.panel = &world_.CreateObject("Panel", &object);
        page.trigger = std::move(trigger);
        object.SetActive(true);
        return page;
    }
    std::vector<std::string> TabLabels() const {
        std::vector<std::string> labels;
        // Children without a Tab are skipped, and the order is that of the bar.
        for (engine::Object* child : bar_->Children())
            if (auto* tab = child->GetComponent<client::UI::Tab>()) labels.push_back(tab->text->text);
        return labels;
    }

    engine::World world_;
    engine::Animator* animator_ = nullptr;
    engine::Object* bar_ = nullptr;
    TabbedPages* host_ = nullptr;
    Heroes* heroes_ = nullptr;
    Maps* maps_ = nullptr;
};

TEST_F(TabsTest, ASinglePageHasNoTabsAndASecondOneGivesATabPerPageInOrder) {
    TabbedPages::ShowScreen();
    world_.RunFrame(0.1f);
    EXPECT_TRUE(TabLabels().empty());
    EXPECT_THAT(host_->screens, testing::ElementsAre(heroes_));

    maps_->enabled = true;
    world_.RunFrame(0.1f);
    EXPECT_THAT(TabLabels(), testing::ElementsAre("Heroes", "Maps"));
    world_.RunFrame(0.1f);
    EXPECT_EQ(TabLabels().size(), 2u) << "the bar is rebuilt only when the pages change";

    maps_->enabled = false;
    world_.RunFrame(0.1f);
    EXPECT_TRUE(TabLabels().empty());
}

TEST_F(TabsTest, PressingATabFiresItsTriggerAndTheStateShowsThePageWithTheHost) {
    maps_->enabled = true;
    TabbedPages::ShowScreen();
    world_.RunFrame(0.1f);
    ASSERT_EQ(TabLabels().size(), 2u);
    // The last tab is that of Maps. The click sets the trigger, and the frame below lets the
    // animator take the transition.
    bar_->Children().back()->GetComponent<engine::Button>()->Click();
    world_.RunFrame(0.1f);
    EXPECT_EQ(animator_->CurrentState().name, "Maps");
    EXPECT_TRUE(Maps::IsScreenVisible());
    EXPECT_FALSE(Heroes::IsScreenVisible());
    EXPECT_TRUE(TabbedPages::IsScreenVisible());

    client::MenuUIAnimator::Instance()->SetTrigger("heroes");
    world_.RunFrame(0.1f);
    EXPECT_TRUE(Heroes::IsScreenVisible());
    EXPECT_FALSE(Maps::IsScreenVisible());
    EXPECT_TRUE(TabbedPages::IsScreenVisible()) << "the host goes and comes back with the next page";
    // A further frame lets the tabs pick up the page now open; they are fetched after it, since a
    // rebuilt bar would have new children.
    world_.RunFrame(0.1f);
    const auto tabs = bar_->Children();
    engine::Button* open = tabs.front()->GetComponent<engine::Button>();
    EXPECT_EQ(open->look, engine::ButtonLook::Primary) << "the open page's tab";
    EXPECT_EQ(tabs.back()->GetComponent<engine::Button>()->look, engine::ButtonLook::Secondary);

    // The count is noted first, because a page shown again would look the same but have one more
    // show.
    const int shows = heroes_->shows;
    open->Click();
    world_.RunFrame(0.1f);
    EXPECT_EQ(heroes_->shows, shows) << "pressing the open page's tab leaves it as it is";
    EXPECT_TRUE(Heroes::IsScreenVisible());
}

/// Three children with show/hide on their objects, under a delegating parent.
class ShowHideTest : public testing::Test {
protected:
    ShowHideTest() {
        RegisterTypes();
        parent_ = &world_.CreateObject("Parent");
        // Plain gets no component, so delegation can't reach it and it stays active throughout.
        for (const char* name : {"A", "B"})
            world_.CreateObject(name, parent_).AddComponent<client::ShowAndHideWithEnableAndDisable>();
        world_.CreateObject("Plain", parent_);
        delegating_ = &parent_->AddComponent<client::ShowAndHideByDelegatingToChildren>();
    }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (engine::Object* child : parent_->Children()) active.push_back(child->ActiveSelf());
        return active;
    }

    engine::World world_;
    engine::Object* parent_ = nullptr;
    client::ShowAndHideByDelegatingToChildren* delegating_ = nullptr;
};

TEST_F(ShowHideTest, DelegationReachesTheChildrenKnownByItsCaching) {
    delegating_->Hide();
    EXPECT_THAT(Active(), testing::ElementsAre(false, false, true));
    // A and B were found by the first Hide. Late comes after that, so the cached list misses it
    // and it stays active through the next Hide.
    EXPECT_EQ(delegating_->children.size(), 2u);
    world_.CreateObject("Late", parent_).AddComponent<client::ShowAndHideWithEnableAndDisable>();
    delegating_->Show();
    delegating_->Hide();
    EXPECT_THAT(Active(), testing::ElementsAre(false, false, true, true)) << "cached on first use";

    // Without caching the children are looked up afresh, so Late is reached from now on.
    delegating_->cachingBehavior = client::ShowAndHideByDelegatingToChildren::CachingBehavior::None;
    delegating_->Hide();
    EXPECT_THAT(Active(), testing::ElementsAre(false, false, true, false));
    delegating_->Show();
    EXPECT_THAT(Active(), testing::ElementsAre(true, true, true, true));
}

TEST_F(ShowHideTest, AnOverlayFollowsItsScreensAndBlockersButYieldsToOtherCode) {
    engine::Object& screenObject = world_.CreateObject("Screen");
    screenObject.SetActive(false);
    auto& screen = screenObject.AddComponent<FrontScreen>();
    screen.panel = &world_.CreateObject("Panel", &screenObject);
    screenObject.SetActive(true);
    engine::Object& blocker = world_.CreateObject("Blocker");
    blocker.SetActive(false);
    engine::Object& visuals = world_.CreateObject("Visuals");
    auto& overlay = world_.CreateObject("Overlay").AddComponent<client::UI::ShowHideOverlay>();
    overlay.visuals = &visuals;
    overlay.screenWhitelist.emplace_back(&screen);
    overlay.objBlacklist.emplace_back(&blocker);

    world_.RunFrame(0.1f);
    EXPECT_FALSE(visuals.ActiveSelf()) << "no listed screen is visible";
    FrontScreen::ShowScreen();
    world_.RunFrame(0.1f);
    EXPECT_TRUE(visuals.ActiveSelf());
    // The listed screen is still visible, so this shows that one active blocker outweighs it.
    blocker.SetActive(true);
    world_.RunFrame(0.1f);
    EXPECT_FALSE(visuals.ActiveSelf());
    blocker.SetActive(false);
    world_.RunFrame(0.1f);
    ASSERT_TRUE(visuals.ActiveSelf());

    visuals.SetActive(false); // other code takes over
    // The overlay's own conditions still ask for visible. It finds a value it did not set and
    // leaves it, for two frames in a row.
    world_.RunFrame(0.1f);
    world_.RunFrame(0.1f);
    EXPECT_FALSE(visuals.ActiveSelf());
    // Back at the value the overlay last set, so it takes over again and follows the screen being
    // hidden.
    visuals.SetActive(true);
    FrontScreen::HideScreen();
    world_.RunFrame(0.1f);
    EXPECT_FALSE(visuals.ActiveSelf()) << "back in the overlay's hands";
}

} // namespace
