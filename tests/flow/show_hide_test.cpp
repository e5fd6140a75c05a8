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
class HeroesBehavior : public client::TabbedPagesBehavior<Heroes> {};
class MapsBehavior : public client::TabbedPagesBehavior<Maps> {};

class TabsTest : public testing::Test {
protected:
    TabsTest() {
        RegisterTypes();
        static const bool once = [] {
            engine::StateBehaviourTypes::Register<HeroesBehavior>();
            engine::StateBehaviourTypes::Register<MapsBehavior>();
            return true;
        }();
        static_cast<void>(once);
        world.Scenes().Add("Menu", [](engine::World&, engine::Scene&) {});
        world.LoadScene("Menu");
        engine::Object& navigation = world.CreateObject("Navigation");
        animator = &navigation.AddComponent<engine::Animator>();
        animator->SetController(ControllerFrom(R"({
          "parameters": [{"name": "heroes", "type": "Trigger"}, {"name": "maps", "type": "Trigger"}],
          "layers": [{"name": "Menu", "states": [{"name": "Idle"},
                        {"name": "Heroes", "behaviours": ["HeroesBehavior"]},
                        {"name": "Maps", "behaviours": ["MapsBehavior"]}],
                      "transitions": [{"to": "Heroes", "conditions": [{"parameter": "heroes"}]},
                                      {"to": "Maps", "conditions": [{"parameter": "maps"}]}]}]})"));
        navigation.AddComponent<client::MenuUIAnimator>();

        engine::Object& hostObject = Inactive("Tabs");
        engine::Object& panel = world.CreateObject("Panel", &hostObject);
        bar = &world.CreateObject("Bar", &panel);
        engine::Object& pages = world.CreateObject("Pages", &hostObject);
        engine::Object& tabView = Inactive("Tab view", &panel);
        auto& tab = tabView.AddComponent<client::UI::Tab>();
        tab.button = &tabView.AddComponent<engine::Button>();
        tab.text = &world.CreateObject("Label", &tabView).AddComponent<engine::Text>();
        tabView.SetActive(false);
        host = &hostObject.AddComponent<TabbedPages>();
        host->panel = &panel;
        host->placeTabsUnder = bar;
        host->pages = &pages;
        host->tabView = &tab;
        hostObject.SetActive(true);

        heroes = &AddPage<Heroes>("Heroes", pages, "heroes");
        world.CreateObject("Decoration", &pages);
        maps = &AddPage<Maps>("Maps", pages, "maps");
        maps->enabled = false;
        world.RunFrame(0.1f);
    }

    engine::Object& Inactive(std::string name, engine::Object* parent = nullptr) {
        engine::Object& object = world.CreateObject(std::move(name), parent);
        object.SetActive(false);
        return object;
    }
    template <class T>
    T& AddPage(const std::string& name, engine::Object& pages, std::string trigger) {
        engine::Object& object = Inactive(name, &pages);
        auto& page = object.AddComponent<T>();
        page.panel = &world.CreateObject("Panel", &object);
        page.trigger = std::move(trigger);
        object.SetActive(true);
        return page;
    }
    std::vector<std::string> TabLabels() const {
        std::vector<std::string> labels;
        for (engine::Object* child : bar->Children())
            if (auto* tab = child->GetComponent<client::UI::Tab>()) labels.push_back(tab->text->text);
        return labels;
    }

    engine::World world;
    engine::Animator* animator = nullptr;
    engine::Object* bar = nullptr;
    TabbedPages* host = nullptr;
    Heroes* heroes = nullptr;
    Maps* maps = nullptr;
};

TEST_F(TabsTest, ASinglePageHasNoTabsAndASecondOneGivesATabPerPageInOrder) {
    TabbedPages::ShowScreen();
    world.RunFrame(0.1f);
    EXPECT_TRUE(TabLabels().empty());
    EXPECT_THAT(host->screens, testing::ElementsAre(heroes));

    maps->enabled = true;
    world.RunFrame(0.1f);
    EXPECT_THAT(TabLabels(), testing::ElementsAre("Heroes", "Maps"));
    world.RunFrame(0.1f);
    EXPECT_EQ(TabLabels().size(), 2u) << "the bar is rebuilt only when the pages change";

    maps->enabled = false;
    world.RunFrame(0.1f);
    EXPECT_TRUE(TabLabels().empty());
}

TEST_F(TabsTest, PressingATabFiresItsTriggerAndTheStateShowsThePageWithTheHost) {
    maps->enabled = true;
    TabbedPages::ShowScreen();
    world.RunFrame(0.1f);
    ASSERT_EQ(TabLabels().size(), 2u);
    bar->Children().back()->GetComponent<engine::Button>()->Click();
    world.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentState().name, "Maps");
    EXPECT_TRUE(Maps::IsScreenVisible());
    EXPECT_FALSE(Heroes::IsScreenVisible());
    EXPECT_TRUE(TabbedPages::IsScreenVisible());

    client::MenuUIAnimator::Instance()->SetTrigger("heroes");
    world.RunFrame(0.1f);
    EXPECT_TRUE(Heroes::IsScreenVisible());
    EXPECT_FALSE(Maps::IsScreenVisible());
    EXPECT_TRUE(TabbedPages::IsScreenVisible()) << "the host goes and comes back with the next page";
    world.RunFrame(0.1f);
    const auto tabs = bar->Children();
    engine::Button* open = tabs.front()->GetComponent<engine::Button>();
    EXPECT_EQ(open->look, engine::ButtonLook::Primary) << "the open page's tab";
    EXPECT_EQ(tabs.back()->GetComponent<engine::Button>()->look, engine::ButtonLook::Secondary);

    const int shows = heroes->shows;
    open->Click();
    world.RunFrame(0.1f);
    EXPECT_EQ(heroes->shows, shows) << "pressing the open page's tab leaves it as it is";
    EXPECT_TRUE(Heroes::IsScreenVisible());
}

/// Three children with show/hide on their objects, under a delegating parent.
class ShowHideTest : public testing::Test {
protected:
    ShowHideTest() {
        RegisterTypes();
        parent = &world.CreateObject("Parent");
        for (const char* name : {"A", "B"})
            world.CreateObject(name, parent).AddComponent<client::ShowAndHideWithEnableAndDisable>();
        world.CreateObject("Plain", parent);
        delegating = &parent->AddComponent<client::ShowAndHideByDelegatingToChildren>();
    }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (engine::Object* child : parent->Children()) active.push_back(child->ActiveSelf());
        return active;
    }

    engine::World world;
    engine::Object* parent = nullptr;
    client::ShowAndHideByDelegatingToChildren* delegating = nullptr;
};

TEST_F(ShowHideTest, DelegationReachesTheChildrenKnownByItsCaching) {
    delegating->Hide();
    EXPECT_THAT(Active(), testing::ElementsAre(false, false, true));
    EXPECT_EQ(delegating->children.size(), 2u);
    world.CreateObject("Late", parent).AddComponent<client::ShowAndHideWithEnableAndDisable>();
    delegating->Show();
    delegating->Hide();
    EXPECT_THAT(Active(), testing::ElementsAre(false, false, true, true)) << "cached on first use";

    delegating->cachingBehavior = client::ShowAndHideByDelegatingToChildren::CachingBehavior::None;
    delegating->Hide();
    EXPECT_THAT(Active(), testing::ElementsAre(false, false, true, false));
    delegating->Show();
    EXPECT_THAT(Active(), testing::ElementsAre(true, true, true, true));
}

TEST_F(ShowHideTest, AnOverlayFollowsItsScreensAndBlockersButYieldsToOtherCode) {
    engine::Object& screenObject = world.CreateObject("Screen");
    screenObject.SetActive(false);
    auto& screen = screenObject.AddComponent<FrontScreen>();
    screen.panel = &world.CreateObject("Panel", &screenObject);
    screenObject.SetActive(true);
    engine::Object& blocker = world.CreateObject("Blocker");
    blocker.SetActive(false);
    engine::Object& visuals = world.CreateObject("Visuals");
    auto& overlay = world.CreateObject("Overlay").AddComponent<client::UI::ShowHideOverlay>();
    overlay.visuals = &visuals;
    overlay.screenWhitelist.emplace_back(&screen);
    overlay.objBlacklist.emplace_back(&blocker);

    world.RunFrame(0.1f);
    EXPECT_FALSE(visuals.ActiveSelf()) << "no listed screen is visible";
    FrontScreen::ShowScreen();
    world.RunFrame(0.1f);
    EXPECT_TRUE(visuals.ActiveSelf());
    blocker.SetActive(true);
    world.RunFrame(0.1f);
    EXPECT_FALSE(visuals.ActiveSelf());
    blocker.SetActive(false);
    world.RunFrame(0.1f);
    ASSERT_TRUE(visuals.ActiveSelf());

    visuals.SetActive(false); // other code takes over
    world.RunFrame(0.1f);
    world.RunFrame(0.1f);
    EXPECT_FALSE(visuals.ActiveSelf());
    visuals.SetActive(true);
    FrontScreen::HideScreen();
    world.RunFrame(0.1f);
    EXPECT_FALSE(visuals.ActiveSelf()) << "back in the overlay's hands";
}

} // namespace
