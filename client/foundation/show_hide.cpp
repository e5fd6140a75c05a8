/*
 * Shows and hides either by switching the component's own object on and off, or by passing the
 * call to the components listed from its direct children.
 */
#include "client/foundation/show_hide.h"

#include "platform/engine/scene/object.h"

namespace client {

void ShowAndHideWithEnableAndDisable::Show() {
    GetObject().SetActive(true);
}

void ShowAndHideWithEnableAndDisable::Hide() {
    GetObject().SetActive(false);
}

void ShowAndHideByDelegatingToChildren::CacheChildren() {
    children.clear();
    for (engine::Object* child : GetObject().Children())
        if (ShowHide* part = child->GetComponent<ShowHide>()) children.emplace_back(part);
    // Set even when no child qualified, so an empty list is not searched for again while caching
    // is on.
    cached = true;
}

void ShowAndHideByDelegatingToChildren::EnsureChildren() {
    if (cachingBehavior == CachingBehavior::None || !cached) CacheChildren();
}

void ShowAndHideByDelegatingToChildren::Show() {
    EnsureChildren();
    // A cached child may since have been destroyed; its handle then gives null and is skipped.
    for (const auto& child : children)
        if (ShowHide* part = child.Get()) part->Show();
}

void ShowAndHideByDelegatingToChildren::Hide() {
    EnsureChildren();
    for (const auto& child : children)
        if (ShowHide* part = child.Get()) part->Hide();
}

} // namespace client
