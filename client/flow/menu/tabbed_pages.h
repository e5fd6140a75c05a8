#pragma once

#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <functional>
#include <string>
#include <vector>

namespace client::UI {

/// A page screen that wants a tab in its host while `TabEnabled` holds; the tab fires `AnimatorTrigger` on
/// the navigation machine, whose state for the page then shows it.
class TabbedPage {
public:
    virtual ~TabbedPage() = default;
    virtual bool TabEnabled() const = 0;
    virtual std::string AnimatorTrigger() const = 0;
};

/// One tab button: a label and the button that carries the tab's action.
class Tab : public engine::Component {
public:
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Button> button;
    BOOST_DESCRIBE_CLASS(Tab, (), (text, button), (), ())

    /// Sets the label and adds `action` to the button's clicks.
    void Initialize(const std::string& label, std::function<void()> action);
};

/// The host of tabbed pages: one tab under `placeTabsUnder` for each direct child of `pages` whose page is
/// enabled, in child order, and no tab bar at all for a single page. The bar follows the enabled pages within
/// a frame while the host is visible, and is rebuilt only when they change.
class TabbedPages : public Screen<TabbedPages> {
public:
    engine::Handle<engine::Object> placeTabsUnder; ///< Parent of the tab buttons.
    engine::Handle<Tab> tabView;                   ///< The tab button template.
    engine::Handle<engine::Object> pages;          ///< Its direct children are the page screens.
    BOOST_DESCRIBE_CLASS(TabbedPages, (Screen<TabbedPages>), (placeTabsUnder, tabView, pages), (), ())

    std::vector<ScreenBase*> screens;     ///< The pages that have tabs now, in child order.
    std::vector<ScreenBase*> prevScreens; ///< `screens` before the last update.

    void OnShowScreen(bool first) override;
    /// Collects the enabled pages and rebuilds the bar when they changed.
    void UpdateTabs();
    /// Replaces the tab buttons with one per enabled page (none for fewer than two).
    void RegenerateTabs();

protected:
    void Update() override;

private:
    /// Draws the tab of the page on view in the main look, so that the bar shows where the player is.
    void MarkOpenPage();
};

} // namespace client::UI

namespace client {

/// The navigation state of one tabbed page (screen class T): shows the tab host with the page, and hides the
/// host when the page's state is left.
template <class T>
class TabbedPagesBehavior : public MenuScreenBehavior<T> {
public:
    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override {
        if (!UI::TabbedPages::IsScreenVisible()) UI::TabbedPages::ShowScreen();
        MenuScreenBehavior<T>::OnStateEnter(animator, state, layer);
    }
    void OnStateExit(engine::Animator& animator, const engine::StateInfo& state, int layer) override {
        MenuScreenBehavior<T>::OnStateExit(animator, state, layer);
        if (UI::TabbedPages::IsScreenVisible()) UI::TabbedPages::HideScreen();
    }
};

} // namespace client
