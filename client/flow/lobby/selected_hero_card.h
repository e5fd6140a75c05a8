#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/image_view.h"

#include <boost/describe.hpp>

#include <string>

namespace client {

/// Shows the card picture of the player's chosen hero (the default hero before one is chosen) in `image`,
/// following the choice while it is active. The cards are the pictures the card studio wrote.
class SelectedHeroCard : public engine::Component {
public:
    engine::Handle<engine::ImageView> image;
    BOOST_DESCRIBE_CLASS(SelectedHeroCard, (), (image), (), ())

    /// The card picture of the hero whose asset is named `heroName`: "cards/card_" + its lower-case name + ".png".
    static std::string CardOf(const std::string& heroName);

protected:
    void Update() override;
};

} // namespace client
