/*
 * Flattens a tree of widgets into a list of nodes, then draws and hit-tests from that list alone.
 * Layout first sizes the objects that fit their content, then Visit and PlaceChildren call each
 * other down the tree, handing scale, clip, alpha and the interaction flags to the children. List
 * order is paint order: Draw runs forwards and HitTest backwards, so what is drawn last is asked
 * first, and open dialogs are moved to the end before either reads it. Both work on the result of
 * the last Layout.
 */
#include "platform/engine/widgets/ui_canvas.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/widgets/layout.h"
#include "platform/engine/widgets/panel.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/scroll_view.h"
#include "platform/engine/widgets/widget_input.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {

namespace {

// A disabled component counts as absent, so switching off a layout, a scroll view or a dialog
// drops its effect on the tree.
template <class T>
T* EnabledComponent(const Object& object) {
    T* component = object.GetComponent<T>();
    return component && component->IsEnabled() ? component : nullptr;
}

/// The live child at `index` that is active itself, or null. Layout walks children by index rather than through
/// a copied list: nothing it calls changes the tree.
Object* ActiveChild(const Object& object, std::size_t index) {
    Object& child = object.Child(index);
    return child.IsDestroyed() || !child.ActiveSelf() ? nullptr : &child;
}

/// The children that a layout places, with their transforms, into `result`.
void Flowing(const Object& object, std::vector<std::pair<Object*, RectTransform*>>& result) {
    // Children are added in index order, which PlaceChildren relies on when it pairs them with
    // their rectangles.
    result.clear();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Object* child = ActiveChild(object, i);
        if (!child) continue;
        auto* transform = child->GetComponent<RectTransform>();
        if (transform && !transform->ignoreLayout) result.emplace_back(child, transform);
    }
}

/// Grows or shrinks the objects whose layouts fit their content, children first; `flowing` and `sizes` are
/// reused along the way.
void FitContent(const Object& object, std::vector<std::pair<Object*, RectTransform*>>& flowing,
                std::vector<glm::vec2>& sizes) {
    // The recursion finishes before the shared vectors are filled for this object, so one pair
    // serves the whole tree, and a parent adds up sizes that are already fitted.
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (Object* child = ActiveChild(object, i)) FitContent(*child, flowing, sizes);
    auto* own = object.GetComponent<RectTransform>();
    if (!own) return;
    if (auto* group = EnabledComponent<LayoutGroup>(object); group && group->fitContent) {
        Flowing(object, flowing);
        sizes.clear();
        for (const auto& [child, transform] : flowing) sizes.push_back(transform->size);
        // Only the length along the flow changes. Sizes here are in reference units, unlike the
        // pixels that PlaceChildren hands to Arrange.
        own->size[group->FlowAxis()] = group->ContentLength(sizes);
    }
    if (auto* grid = EnabledComponent<GridLayout>(object); grid && grid->fitContent) {
        Flowing(object, flowing);
        own->size.y = grid->ContentHeight(flowing.size(), own->size.x);
    }
}

/// `rect` scaled by the object's own scale about its pivot.
Rect Scaled(const Rect& rect, const Object& object, const RectTransform& transform) {
    const glm::vec2 factor(object.local.scale.x, object.local.scale.y);
    if (factor == glm::vec2(1)) return rect;
    // The pivot point stays put while the edges move about it: a rectangle at 100, 50 wide, with
    // pivot 0.5 and scale 2 has its pivot at 125 and becomes 75 to 175.
    const glm::vec2 pivot = rect.position + rect.size * transform.pivot;
    return {pivot + (rect.position - pivot) * factor, rect.size * factor};
}

} // namespace

float UiCanvas::ScaleFor(glm::vec2 screenSize) const {
    // An empty screen or reference would make the ratios or their logarithms meaningless, so the
    // scale falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    const float byWidth = std::log(screenSize.x / referenceResolution.x);
    const float byHeight = std::log(screenSize.y / referenceResolution.y);
    // The smaller ratio wins, so the whole reference area fits on the screen.
    if (fitReference) return std::exp(std::min(byWidth, byHeight));
    const float match = std::clamp(heightWeight, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving alike. On a screen twice as wide as the
    // reference and equally high, a weight of 0.5 gives about 1.41, where a plain average would
    // give 1.5.
    return std::exp(byWidth + (byHeight - byWidth) * match);
}

void UiCanvas::Start() {
    WidgetInput::Of(GetWorld());
}

void UiCanvas::Layout(glm::vec2 screenSize, const SceneCamera* camera) {
    // Emptied before the early returns below, so a world canvas without a camera or without a
    // screen position leaves nothing to draw or press. Node pointers handed out earlier by HitTest
    // and NodeOf end here.
    nodes_.clear();
    Object& root = GetObject();
    // The first level's vectors are borrowed for the fitting pass; the walk clears them before
    // using them itself.
    if (levels_.empty()) levels_.push_back(std::make_unique<Level>());
    FitContent(root, levels_[0]->flowing, levels_[0]->sizes);
    Inherited inherited;
    if (space == CanvasSpace::Screen) {
        inherited.scale = ScaleFor(screenSize);
        canvasRect_ = {{0, 0}, screenSize};
    } else {
        if (!camera) return;
        const glm::vec3 centre = root.Position();
        const auto at = camera->WorldToScreen(centre, screenSize);
        // A second point, beside the first along the camera's right, is projected to measure how
        // many pixels a metre covers at this distance. With 80 pixels per metre and 0.01 metres
        // per unit the scale is 0.8, and the default 100 units cover 80 pixels.
        const auto beside = camera->WorldToScreen(centre + camera->GetObject().Right(), screenSize);
        if (!at || !beside) return;
        const float pixelsPerMetre = glm::length(glm::vec2(*beside) - glm::vec2(*at));
        inherited.scale = pixelsPerMetre * metresPerUnit;
        const auto* transform = root.GetComponent<RectTransform>();
        const glm::vec2 size = (transform ? transform->size : glm::vec2(100)) * inherited.scale;
        canvasRect_ = {glm::vec2(*at) - size / 2.0f, size};
    }
    // PlaceChildren records the rectangle of each child it places, but nothing places the root, so
    // it is done here.
    if (auto* transform = root.GetComponent<RectTransform>()) transform->SetLaidOut(canvasRect_);
    depth_ = 0;
    raised_.clear();
    Visit(root, canvasRect_, inherited);
    // Must follow the whole walk, because the ranges are indexes into the finished list.
    RaiseDialogs();
}

void UiCanvas::RaiseDialogs() {
    if (raised_.empty()) return;
    // Each range is one open dialog with everything under it, in tree order and apart from the others: the rest
    // keeps its order, and the dialogs follow it in theirs.
    lifted_.clear();
    // With ten nodes and dialogs at 2 to 3 and 6 to 7, the list becomes 0 1 4 5 8 9 2 3 6 7. The
    // write position never runs ahead of the node being read, so no unread node is overwritten.
    std::size_t next = 0;
    std::size_t kept = 0;
    for (const auto& [first, end] : raised_) {
        for (std::size_t i = next; i < first; ++i) nodes_[kept++] = std::move(nodes_[i]);
        for (std::size_t i = first; i < end; ++i) lifted_.push_back(std::move(nodes_[i]));
        next = end;
    }
    for (std::size_t i = next; i < nodes_.size(); ++i) nodes_[kept++] = std::move(nodes_[i]);
    nodes_.resize(kept);
    for (WidgetNode& node : lifted_) nodes_.push_back(std::move(node));
}

// The inherited state comes by value, so what a group changes here reaches this object and those
// below it, but not its siblings.
void UiCanvas::Visit(Object& object, const Rect& rect, Inherited inherited) {
    if (auto* group = EnabledComponent<WidgetGroup>(object)) {
        // Nested groups multiply, so 0.5 within 0.5 gives 0.25. The two flags can only be turned
        // off on the way down, never on again.
        inherited.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        inherited.interactable = inherited.interactable && group->interactable;
        inherited.blocks = inherited.blocks && group->blocksPointers;
    }
    // Each depth has its own scratch vectors, kept from one layout to the next. Levels are held by
    // pointer, so the reference taken below stays good when a deeper visit makes the list grow.
    if (depth_ == levels_.size()) levels_.push_back(std::make_unique<Level>());
    Level& level = *levels_[depth_];
    // Most objects of a tree hold no widget: only those that do are asked for the list.
    level.widgets.clear();
    const std::size_t first = nodes_.size();
    if (object.GetComponent<Widget>()) level.widgets = object.GetComponents<Widget>();
    for (Widget* widget : level.widgets) {
        if (!widget->IsEnabled()) continue;
        // Added before the children are visited, so an object's own widgets lie beneath those of
        // its children.
        nodes_.push_back({widget,
                          {rect, inherited.scale, canvasRect_, inherited.interactable},
                          inherited.clip,
                          inherited.alpha,
                          inherited.blocks});
        widget->OnLayout(nodes_.back().place);
    }
    // The children need the next level, because this one's list of placed children is still being
    // walked while they are visited.
    ++depth_;
    PlaceChildren(object, rect, inherited, level);
    --depth_;
    // An open dialog draws over the whole canvas and so takes every press, whatever its place among its siblings:
    // a panel authored after it (the party's slots beside the lobby's chat) stays beneath it. A dialog within a
    // dialog rises with it.
    if (EnabledComponent<Modal>(object)) {
        while (!raised_.empty() && raised_.back().first >= first) raised_.pop_back();
        // Inner dialogs finish first, so their ranges were just dropped in favour of this one,
        // which contains them: 5 to 7 goes when 3 to 9 is added. That keeps the ranges apart and
        // ascending, as RaiseDialogs needs.
        raised_.emplace_back(first, nodes_.size());
    }
}

void UiCanvas::PlaceChildren(Object& object, const Rect& rect, const Inherited& inherited, Level& level) {
    auto& placed = level.placed;
    placed.clear();
    // Each child first gets the place its own transform asks for; a layout then overrides it for
    // those that flow. A child without a RectTransform is skipped along with everything under it.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Object* child = ActiveChild(object, i);
        if (!child) continue;
        if (auto* transform = child->GetComponent<RectTransform>())
            placed.emplace_back(child, transform->Place(rect, inherited.scale));
    }
    auto& flowing = level.flowing;
    Flowing(object, flowing);
    auto& arranged = level.arranged;
    arranged.clear();
    // When both kinds of layout are enabled, the group is used and the grid is not.
    if (auto* group = EnabledComponent<LayoutGroup>(object)) {
        level.sizes.clear();
        for (const auto& [child, transform] : flowing) level.sizes.push_back(transform->size * inherited.scale);
        group->Arrange(rect, level.sizes, inherited.scale, arranged);
    } else if (auto* grid = EnabledComponent<GridLayout>(object)) {
        grid->Arrange(rect, flowing.size(), inherited.scale, arranged);
    }
    if (!arranged.empty()) {
        // Both lists follow child order, so one pass pairs them. With children A, B and C where B
        // ignores the layout, A takes the first rectangle, C the second, and B keeps its own
        // place.
        std::size_t next = 0;
        for (auto& [child, childRect] : placed)
            if (next < flowing.size() && flowing[next].first == child) childRect = arranged[next++];
    }

    Inherited below = inherited;
    glm::vec2 shift{0.0f};
    if (auto* scroll = EnabledComponent<ScrollView>(object)) {
        // Narrowed only for what lies below, so the view's own widgets keep the outer clip.
        // Intersecting keeps a nested view from showing outside the one around it.
        below.clip = inherited.clip ? inherited.clip->Intersection(rect) : rect;
        // Starting from the view's corner makes the content of an empty view zero in size.
        glm::vec2 low = rect.position, high = rect.position;
        for (const auto& [child, childRect] : placed) {
            low = glm::min(low, childRect.position);
            high = glm::max(high, childRect.position + childRect.size);
        }
        const float scale = std::max(inherited.scale, 1e-6f);
        // Extents are passed in reference units, measured from the view's corner before any
        // scrolling, so the content size does not depend on the offset.
        scroll->SetExtent(rect.size / scale, (high - rect.position) / scale, scale);
        // Read after SetExtent, which may have pulled the offset back within reach. An offset of
        // 30 units at scale 2 moves the content by 60 pixels.
        shift = -scroll->offset * inherited.scale;
    }
    for (auto& [child, childRect] : placed) {
        // Only children with a transform were put in the list, so the pointer can be followed
        // without a check.
        auto& transform = *child->GetComponent<RectTransform>();
        const Rect scaled = Scaled({childRect.position + shift, childRect.size}, *child, transform);
        // Recorded before the visit, so the child's widgets can already read it when they are told
        // of the layout.
        transform.SetLaidOut(scaled);
        Inherited own = below;
        // Lengths below follow one number, so the two axes are averaged: 2 by 1 counts as 1.5,
        // while the rectangle itself is stretched by each axis.
        own.scale *= (child->local.scale.x + child->local.scale.y) / 2;
        Visit(*child, scaled, own);
    }
}

const WidgetNode* UiCanvas::HitTest(glm::vec2 point) const {
    for (auto node = nodes_.rbegin(); node != nodes_.rend(); ++node) {
        Widget* widget = node->widget.Get();
        if (!widget || !widget->blocksPointers || !node->blocksPointers) continue;
        // A part scrolled out of view takes no press and lets it through to whatever lies beneath.
        if (const auto& clip = node->clip; clip && !clip->Contains(point)) continue;
        if (widget->HitTest(point, node->place)) return &*node;
    }
    return nullptr;
}

// Gives the place from the last layout, or null for a widget that got no node there, such as a
// disabled one.
const WidgetNode* UiCanvas::NodeOf(const Widget& widget) const {
    for (const WidgetNode& node : nodes_)
        if (node.widget.Get() == &widget) return &node;
    return nullptr;
}

void UiCanvas::Draw(UiPainter& painter) const {
    Canvas& canvas = painter.GetCanvas();
    std::optional<Rect> current;
    auto sameClip = [](const std::optional<Rect>& a, const std::optional<Rect>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || (a->position == b->position && a->size == b->size);
    };
    for (const WidgetNode& node : nodes_) {
        Widget* widget = node.widget.Get();
        // Zero alpha skips the drawing only; HitTest goes by the blocking flags.
        if (!widget || node.alpha <= 0) continue;
        // Neighbouring nodes mostly share a clip, so it is changed only when it differs. Node
        // clips are already intersected with those around them, so one pushed at a time is enough.
        if (!sameClip(current, node.clip)) {
            if (current) canvas.PopClip();
            current = node.clip;
            if (current) canvas.PushClip(*current);
        }
        canvas.PushAlpha(node.alpha);
        widget->Draw(painter, node.place);
        canvas.PopAlpha();
    }
    if (current) canvas.PopClip();
}

std::vector<UiCanvas*> CanvasesInOrder(const World& world) {
    // Within one sort order the world's canvases come first, farthest from the camera first, so that the label of
    // a nearer object covers a farther one's as the objects themselves do; the screen's canvases then draw over
    // them in the order they were found.
    struct Entry {
        int sortOrder;
        float depth; ///< Minus the distance from the main camera; zero on the screen.
        std::size_t found;
        UiCanvas* canvas;
    };
    const SceneCamera* camera = SceneCamera::Main(world);
    std::vector<Entry> ordered;
    for (UiCanvas* canvas : world.FindAll<UiCanvas>()) {
        if (!canvas->IsEnabled()) continue;
        float depth = 0;
        // Nearer means larger: canvases 20 and 5 metres away get -20 and -5, so the farther comes
        // first and the screen's zero comes after both. Without a main camera they all get zero
        // and keep the order they were found in.
        if (canvas->space == CanvasSpace::World && camera != nullptr)
            depth = -glm::distance(camera->GetObject().Position(), canvas->GetObject().Position());
        // The running count makes each key unique, which gives std::sort, not stable by itself, a
        // fixed order for ties.
        ordered.push_back({canvas->sortOrder, depth, ordered.size(), canvas});
    }
    std::sort(ordered.begin(), ordered.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.sortOrder, a.depth, a.found) < std::tie(b.sortOrder, b.depth, b.found);
    });
    std::vector<UiCanvas*> canvases;
    canvases.reserve(ordered.size());
    for (const Entry& entry : ordered) canvases.push_back(entry.canvas);
    return canvases;
}

} // namespace engine
