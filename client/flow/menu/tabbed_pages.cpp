/*
 * Keeps a bar of tab buttons in step with the enabled pages of a menu host. Showing the host, and
 * then each frame it is visible, collects the enabled pages into `screens`; a difference from the
 * previous list destroys the buttons and builds new ones. Pressing a button only sets a trigger on
 * the menu animator, so the page itself is not opened here. Marking the open page relies on the
 * buttons and `screens` having the same order.
 */
#include "client/flow/menu/tabbed_pages.h"

#include "client/flow/menu/menu_ui_animator.h"
#include "platform/engine/data/instantiate.h"

#include <utility>

namespace client::UI {

void Tab::Initialize(const std::string& label, std::function<void()> action) {
    if (engine::Text* caption = text.Get()) caption->text = label;
    if (engine::Button* pressed = button.Get()) Listen(pressed->clicked, [action = std::move(action)] { action(); });
}

void TabbedPages::OnShowScreen(bool first) {
    static_cast<void>(first);
    UpdateTabs();
}

void TabbedPages::Update() {
    if (!IsScreenInstanceVisible()) return;
    UpdateTabs();
    MarkOpenPage();
}

void TabbedPages::MarkOpenPage() {
    const engine::Object* bar = placeTabsUnder.Get();
    if (!bar) return;
    // Only children with a Tab advance the index, so other objects in the bar do not shift the
    // pairing: for a divider followed by two tabs, the tabs read screens[0] and screens[1].
    std::size_t index = 0;
    for (const engine::Object* child : bar->Children()) {
        const Tab* tab = child->GetComponent<Tab>();
        if (!tab || index >= screens.size()) continue;
        // The open page's tab stands out in the main look; the others wait in the secondary one.
        if (engine::Button* button = tab->button.Get())
            button->look =
                screens[index]->IsScreenInstanceVisible() ? engine::ButtonLook::Primary : engine::ButtonLook::Secondary;
        ++index;
    }
}

void TabbedPages::UpdateTabs() {
    prevScreens = std::exchange(screens, {});
    if (const engine::Object* host = pages.Get()) {
        for (engine::Object* child : host->Children()) {
            TabbedPage* page = nullptr;
            for (engine::Component* component : child->Components()) {
                page = dynamic_cast<TabbedPage*>(component);
                if (page) break;
            }
            // A cross-cast from the page interface to the screen. A null page gives a null screen,
            // so children without a page drop out at the next test.
            auto* screen = dynamic_cast<ScreenBase*>(page);
            if (screen && page->TabEnabled()) screens.push_back(screen);
        }
    }
    if (screens != prevScreens) RegenerateTabs();
}

void TabbedPages::RegenerateTabs() {
    engine::Object* bar = placeTabsUnder.Get();
    if (!bar) return;
    for (engine::Object* child : bar->Children())
        if (child->GetComponent<Tab>()) GetWorld().Destroy(*child);
    // Tested after the old tabs are destroyed, so that going from two pages to one empties the
    // bar.
    if (screens.size() < 2) return;
    const Tab* original = tabView.Get();
    if (!original) return;
    for (ScreenBase* screen : screens) {
        engine::Object& made = engine::Instantiate(original->GetObject(), bar);
        made.SetActive(true);
        const std::string trigger = dynamic_cast<TabbedPage*>(screen)->AnimatorTrigger();
        const engine::Handle<ScreenBase> page(screen);
        made.GetComponent<Tab>()->Initialize(screen->GetObject().Name(), [trigger, page] {
            // Pressing the open page's tab again leaves the page as it is.
            if (const ScreenBase* open = page.Get(); open && open->IsScreenInstanceVisible()) return;
            if (MenuUIAnimator* driver = MenuUIAnimator::Instance()) driver->SetTrigger(trigger);
        });
    }
}

} // namespace client::UI
