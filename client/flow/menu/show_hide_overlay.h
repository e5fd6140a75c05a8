#pragma once

#include "client/flow/menu/screen.h"

#include <boost/describe.hpp>

#include <vector>

namespace client::UI {

/// Shows `visuals` while at least one screen of `screenWhitelist` is visible and no object of `objBlacklist`
/// is active. It leaves `visuals` alone once other code has changed them, until that code puts them back the
/// way the overlay left them.
class ShowHideOverlay : public engine::Component {
public:
    engine::Handle<engine::Object> visuals;
    std::vector<engine::Handle<ScreenBase>> screenWhitelist;
    std::vector<engine::Handle<engine::Object>> objBlacklist;
    bool overlayHidden = false; ///< Whether the overlay itself hid `visuals`.
    BOOST_DESCRIBE_CLASS(ShowHideOverlay, (), (visuals, screenWhitelist, objBlacklist, overlayHidden), (), ())

protected:
    void Update() override;
};

} // namespace client::UI
