#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/image_view.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

namespace client {

/// Scrolls a tiling picture behind the menus: the image shows a rectangle of its pattern as wide as the screen
/// is in proportion to its height, `scaleFactor` tiles high, that moves along `scrollVector` at `scrollSpeed`
/// tiles a second. The offset is kept within 10 tiles of the start, so it never loses precision.
class ImageScroller : public engine::Component {
public:
    engine::Handle<engine::ImageView> image;
    glm::vec2 scrollVector{1, 0};
    float scrollSpeed = 1;            ///< Tiles per second.
    float scaleFactor = 1;            ///< Tiles across the height of the image.
    glm::vec2 lastScrollVector{0, 0}; ///< The current offset, in tiles.
    BOOST_DESCRIBE_CLASS(ImageScroller, (), (image, scrollVector, scrollSpeed, scaleFactor, lastScrollVector), (), ())

    /// Shows the pattern at `offset` (tiles) on a screen `aspect` times as wide as high.
    void Apply(glm::vec2 offset, float aspect);
    /// `offset` moved back by whole tiles (both coordinates together) until x and y are at most 10 and y at
    /// least -10.
    static glm::vec2 Bounded(glm::vec2 offset);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float Aspect() const;
};

} // namespace client
