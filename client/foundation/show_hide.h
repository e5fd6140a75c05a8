#pragma once

#include "platform/engine/scene/component.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <vector>

namespace client {

/// Shows and hides something without its caller knowing how: menus, hero views and bars in matches.
class ShowHide : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(ShowHide, (), (), (), ())
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

/// Shows by activating its own object and hides by deactivating it.
class ShowAndHideWithEnableAndDisable : public ShowHide {
public:
    BOOST_DESCRIBE_CLASS(ShowAndHideWithEnableAndDisable, (ShowHide), (), (), ())
    void Show() override;
    void Hide() override;
};

/// Shows and hides by handing on to the `ShowHide` of each direct child. By default the children are found
/// once, on first use, so children added later are left out; with `None` they are found on every call.
class ShowAndHideByDelegatingToChildren : public ShowHide {
public:
    enum class CachingBehavior : std::uint8_t { None, CacheOnFirstAccess };
    BOOST_DESCRIBE_NESTED_ENUM(CachingBehavior, None, CacheOnFirstAccess)

    CachingBehavior cachingBehavior = CachingBehavior::CacheOnFirstAccess;
    bool cached = false;
    std::vector<engine::Handle<ShowHide>> children;
    BOOST_DESCRIBE_CLASS(ShowAndHideByDelegatingToChildren, (ShowHide), (cachingBehavior, cached, children), (), ())

    void Show() override;
    void Hide() override;
    /// Lists the `ShowHide` of each direct child that has one, in child order, and marks the list cached.
    void CacheChildren();

private:
    void EnsureChildren();
};

} // namespace client
