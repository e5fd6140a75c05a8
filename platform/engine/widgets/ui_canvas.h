#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/widget.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace engine {

class RectTransform;
class SceneCamera;

enum class CanvasSpace : std::uint8_t {
    Screen, ///< Covers the screen, scaled from the reference resolution.
    World,  ///< A card at its object's place in the world, facing the screen and shrinking with distance.
};
BOOST_DESCRIBE_ENUM(CanvasSpace, Screen, World)

/// One widget as laid out for a frame, in drawing order.
struct WidgetNode {
    Handle<Widget> widget;
    WidgetPlace place;
    std::optional<Rect> clip; ///< Pixels; from the scroll views above it.
    float alpha = 1;
    bool blocksPointers = true;
};

/// The root of a tree of widgets. On the screen it scales everything by one factor from `referenceResolution`
/// so that layouts keep their proportions from 4:3 to 21:9: the factor follows the width at
/// `heightWeight` 0 and the height at 1, geometrically in between; with `fitReference` it is the larger factor
/// that still keeps the whole reference area on the screen, so a narrow screen gains height rather than losing
/// width. Canvases draw in `sortOrder`, lowest
/// first, and the higher ones take pointers first. Within a canvas an open dialog (`Modal`) draws after
/// everything else, so that it takes every press on its canvas. A world canvas is `RectTransform.size` units large,
/// `metresPerUnit` each, centred on its object as the main camera sees it.
class UiCanvas : public Component {
public:
    CanvasSpace space = CanvasSpace::Screen;
    glm::vec2 referenceResolution{1280, 720};
    float heightWeight = 1;
    bool fitReference = false; ///< Overrides `heightWeight`: the reference area always fits on the screen.
    int sortOrder = 0;
    float metresPerUnit = 0.01f;

    /// Pixels per reference unit on a screen of `screenSize` pixels.
    float ScaleFor(glm::vec2 screenSize) const;
    /// Lays every widget out for a screen of `screenSize` pixels; world canvases are placed through `camera`
    /// and lay nothing out without one.
    void Layout(glm::vec2 screenSize, const SceneCamera* camera);
    /// The widgets as last laid out, in drawing order.
    const std::vector<WidgetNode>& Nodes() const { return nodes_; }
    /// The topmost laid-out widget that takes a pointer at `point` (pixels), or null.
    const WidgetNode* HitTest(glm::vec2 point) const;
    /// The node of `widget`, or null when it was not laid out.
    const WidgetNode* NodeOf(const Widget& widget) const;
    /// Draws the widgets as last laid out.
    void Draw(UiPainter& painter) const;

    BOOST_DESCRIBE_CLASS(UiCanvas, (),
                         (space, referenceResolution, heightWeight, fitReference, sortOrder, metresPerUnit), (), ())

protected:
    /// Makes sure the world routes input to widgets.
    void Start() override;

private:
    struct Inherited {
        float scale = 1;
        std::optional<Rect> clip;
        float alpha = 1;
        bool interactable = true;
        bool blocks = true;
    };
    /// The lists that laying out one depth of the tree fills, kept from frame to frame.
    struct Level {
        std::vector<Widget*> widgets;
        std::vector<std::pair<Object*, Rect>> placed;
        std::vector<std::pair<Object*, RectTransform*>> flowing;
        std::vector<glm::vec2> sizes;
        std::vector<Rect> arranged;
    };
    void Visit(Object& object, const Rect& rect, Inherited inherited);
    void PlaceChildren(Object& object, const Rect& rect, const Inherited& inherited, Level& level);
    /// Moves the open dialogs' nodes after all the others.
    void RaiseDialogs();

    std::vector<WidgetNode> nodes_;
    Rect canvasRect_;
    std::vector<std::unique_ptr<Level>> levels_; ///< One per depth of the tree.
    std::size_t depth_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> raised_; ///< The open dialogs' nodes, as [first, end).
    std::vector<WidgetNode> lifted_;
};

/// The canvases of `world` that are active, in drawing order: lowest `sortOrder` first, and within one the world's
/// canvases farthest from the main camera first, then the screen's.
std::vector<UiCanvas*> CanvasesInOrder(const World& world);

} // namespace engine
