#pragma once

#include "client/foundation/show_hide.h"

#include <boost/describe.hpp>

#include <string>

namespace client {

/// Shows and hides what its object draws while the object itself keeps running: every drawable below it is
/// switched on or off, and the world-space panels among its children are activated or deactivated with them.
/// Objects named `keep`, and what lies below them, are left alone (a hero's own marker shows by other rules).
class ShowAndHideDrawables : public ShowHide {
public:
    std::string keep;
    BOOST_DESCRIBE_CLASS(ShowAndHideDrawables, (ShowHide), (keep), (), ())

    void Show() override { Set(true); }
    void Hide() override { Set(false); }
    [[nodiscard]] bool Shown() const { return shown_; }

    /// The `ShowHide` on `object`, made a `ShowAndHideDrawables` when it has none.
    static ShowHide& On(engine::Object& object);

private:
    void Set(bool shown);
    bool shown_ = true;
};

/// Registers the component above for the view templates.
void RegisterShowAndHideDrawables();

} // namespace client
