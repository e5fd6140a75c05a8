/*
 * Points arrows at the bomb and the bomb sites while they are off screen, and shows the bomb's own
 * state in its view. Each Update works out whether its target matters now, hides the arrow if not
 * or if the target is in view, and otherwise has OrientTowards place and turn it. Anchors are
 * fractions of the canvas with y growing downwards; OrientTowards keeps them inside a fixed band
 * and off the panels from KeepClear. Those come from the touch controls and from the ArrowKeepOut
 * components, which list themselves in a shared static while enabled. Site arrows are then spread
 * apart, once all are placed.
 */
#include "client/modes/hud/bomb_indicators.h"

#include "client/match/arena/arena_look.h"
#include "client/match/controls/touch_input.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/map.h"
#include "sim/behaviours/bomb_roles.h"
#include "sim/game/rules/bomb_access.h"
#include "sim/game/rules/bomb_defusal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace client {
namespace {

using Round = sim::GameRulesState_BombDefusalRoundStateType;
using BombState = sim::BombAccess::StateType;

// The side is that of the mind the host focuses, which need not be the local player's. It is none
// outside the bomb mode, without a focus, or when the team index doesn't fit the rules' team list.
std::optional<sim::BombDefusal::Side> Side() {
    const auto* rules = MatchReads::Rules<sim::BombDefusal>();
    ModeHost* host = ModeHost::Get();
    const sim::Mind* focused = host != nullptr ? host->FocusedMind() : nullptr;
    if (rules == nullptr || focused == nullptr) return std::nullopt;
    const std::int32_t team = MatchReads::TeamIndex(*focused);
    if (team < 0 || static_cast<std::size_t>(team) >= rules->teams.size()) return std::nullopt;
    return rules->teams[static_cast<std::size_t>(team)].side;
}

/// The round type, raising on a value outside the three.
Round RoundType() {
    // The state is used without a null check, so callers first make sure that the bomb rules are
    // there, directly or through Side.
    const auto type = MatchReads::State()->BombDefusal.roundState.Playing.stateType;
    if (type != Round::Playing && type != Round::RoundEnd && type != Round::RoundStart)
        throw std::runtime_error("Unhandled round type");
    return type;
}

/// The bomb's state and its view during play; none when either is missing.
std::optional<std::pair<BombState, engine::Object*>> BombAndView() {
    sim::Frame* f = MatchReads::Frame();
    ModeHost* host = ModeHost::Get();
    if (f == nullptr || host == nullptr) return std::nullopt;
    // This reference has a meaning during play, so callers check for Round::Playing before they
    // come here.
    const auto ref = MatchReads::State()->BombDefusal.roundState.Playing.bomb;
    sim::ActiveObject* object = f->GetActiveObject(ref);
    sim::Behavior_Bomb* bomb = object != nullptr ? sim::BombAccess::StateOf(&object->_entity) : nullptr;
    engine::Object* view = object != nullptr ? host->ViewObject(object->_entity._ref) : nullptr;
    if (bomb == nullptr || view == nullptr) return std::nullopt;
    const BombState state = sim::BombAccess::Type(bomb);
    if (static_cast<std::int32_t>(state) < 0 || static_cast<std::int32_t>(state) > 4)
        throw std::runtime_error("Unhandled bomb state");
    return std::make_pair(state, view);
}

// Arrows stay clear of the score bar and objective along the top edge.
constexpr glm::vec2 ArrowsLow(0.06f, 0.2f), ArrowsHigh(0.94f, 0.94f);

/// The first of `placed` that an arrow of `size` at `anchor` overlaps, or null.
const glm::vec2* Overlapped(glm::vec2 anchor, const std::vector<glm::vec2>& placed, glm::vec2 size) {
    // Two boxes of equal size overlap when their centres are closer than one size on both axes.
    // With size 0.1 by 0.1, anchors (0.06, 0.5) and (0.06, 0.55) overlap, while (0.06, 0.65) is
    // clear. The result points into `placed` and is valid until that vector changes.
    for (const glm::vec2& other : placed)
        if (std::abs(anchor.x - other.x) < size.x && std::abs(anchor.y - other.y) < size.y) return &other;
    return nullptr;
}

/// The first of `areas` that an arrow of half size `half` at `anchor` covers, or null.
const OffScreenIndicator::Area* Covered(glm::vec2 anchor, const std::vector<OffScreenIndicator::Area>& areas,
                                        glm::vec2 half) {
    // The comparisons are strict, so an arrow that just touches an area's edge doesn't count as
    // covering it.
    for (const auto& area : areas)
        if (anchor.x + half.x > area.min.x && anchor.x - half.x < area.max.x && anchor.y + half.y > area.min.y &&
            anchor.y - half.y < area.max.y)
            return &area;
    return nullptr;
}

void SetShown(const engine::Handle<engine::RectTransform>& visuals, bool shown) {
    if (auto* rect = visuals.Get()) rect->GetObject().SetActive(shown);
}

/// The pixel size of the canvas a widget is laid out in: the outermost widget above it, as last laid out.
glm::vec2 CanvasSizeOf(const engine::RectTransform& rect) {
    // Parents without a rectangle are skipped, not taken as the end, so the walk reaches the
    // outermost widget. Its size can be zero, so callers test it before dividing.
    const engine::RectTransform* outer = &rect;
    for (engine::Object* above = rect.GetObject().Parent(); above != nullptr; above = above->Parent())
        if (const auto* widget = above->GetComponent<engine::RectTransform>()) outer = widget;
    return outer->LaidOut().size;
}

bool GameStarted() {
    ModeHost* host = ModeHost::Get();
    return host != nullptr && host->GameStarted();
}

} // namespace

bool OffScreenIndicator::ViewportContainsWorldPosition(glm::vec3 worldPosition, float margin) {
    ModeHost* host = ModeHost::Get();
    const auto point = host != nullptr ? host->ViewportPoint(worldPosition) : std::nullopt;
    // The second value tells whether the point lies in front of the camera; behind it, the
    // projected coordinates could fall inside the view by mistake. A point that can't be projected
    // counts as outside, so the arrow is shown but OrientTowards doesn't move it.
    if (!point || !point->second) return false;
    const glm::vec2 p = point->first;
    return p.x >= margin && p.x <= 1 - margin && p.y >= margin && p.y <= 1 - margin;
}

void OffScreenIndicator::OrientTowards(engine::RectTransform& arrow, glm::vec3 worldPosition) {
    ModeHost* host = ModeHost::Get();
    const auto point = host != nullptr ? host->ViewportPoint(worldPosition) : std::nullopt;
    if (!point) return;
    glm::vec2 p = point->first;
    // Behind the camera the projection mirrors: point away from the screen's centre instead.
    if (!point->second) p = glm::vec2(1) - p;
    const glm::vec2 centre(0.5f);
    glm::vec2 direction = p - centre;
    // A target at the exact centre gives no direction and would divide by zero below; the arrow
    // then points to the top of the screen.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || glm::length(direction) < 1e-6f)
        direction = {0, -1};
    // Dividing by the larger component stretches the direction until it meets the screen's edge. A
    // target at (1.5, 0.7) has direction (1, 0.2) and gives the edge point (1, 0.6). A target
    // within the view keeps its own position.
    const float scale = std::max(std::abs(direction.x), std::abs(direction.y));
    const bool inside = point->second && p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;
    const glm::vec2 edge = inside ? p : centre + direction / scale * 0.5f;
    // The whole arrow stays on screen: its anchor keeps half its laid-out size from each edge.
    const glm::vec2 screen = CanvasSizeOf(arrow);
    // Half the arrow as a fraction of the canvas: 200 pixels on a canvas 1000 wide give 0.1, which
    // narrows the horizontal band from 0.06..0.94 to 0.1..0.9. Before layout the canvas may have
    // no size; half is then 0 and the fixed band alone applies.
    const glm::vec2 half = screen.x > 0 && screen.y > 0 ? ScreenSpaceCanvasSize(arrow) / screen / 2.0f : glm::vec2(0);
    const glm::vec2 low = glm::max(ArrowsLow, glm::min(half, glm::vec2(0.5f)));
    // High is never below low, as clamp requires. An arrow wider than the canvas, with half at
    // 0.6, gets 0.5 for both and sits in the middle.
    const glm::vec2 high = glm::max(low, glm::min(ArrowsHigh, glm::vec2(1) - half));
    const glm::vec2 clamped = ClearOf(glm::clamp(edge, low, high), KeepClear(), clearHalfSize);
    arrow.anchorMin = arrow.anchorMax = clamped;
    arrow.offset = {0, 0};
    // An arrow placed right on its target has no direction to show and keeps its last rotation.
    if (inside) return;
    // Only images tagged "arrow" turn, so the other images under the same widget keep their
    // rotation.
    for (auto* image : arrow.GetObject().GetComponentsInChildren<engine::ImageView>(true))
        if (image->GetObject().tag == "arrow") RotateToAlignWith(image->GetObject(), direction);
}

// Run this after OrientTowards, which may just have turned some of these images; the z rotation
// goes back to 0.
void OffScreenIndicator::KeepRightSideUp(const std::vector<engine::Handle<engine::Object>>& objects) {
    for (const auto& object : objects)
        if (auto* upright = object.Get())
            for (auto* image : upright->GetComponentsInChildren<engine::ImageView>(true))
                SetZRotation(image->GetObject(), 0);
}

glm::vec2 OffScreenIndicator::ScreenSpaceCanvasSize(const engine::RectTransform& rect) {
    const engine::Rect& laidOut = rect.LaidOut();
    // Taking the extremes of all four corners gives a positive size even for a rectangle laid out
    // with a negative one: (-50, 20) measures (50, 20).
    const glm::vec2 corners[] = {laidOut.position, laidOut.position + glm::vec2(laidOut.size.x, 0),
                                 laidOut.position + glm::vec2(0, laidOut.size.y), laidOut.position + laidOut.size};
    glm::vec2 low = corners[0];
    glm::vec2 high = corners[0];
    for (const glm::vec2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return high - low;
}

void OffScreenIndicator::RotateToAlignWith(engine::Object& object, glm::vec2 direction) {
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || glm::length(direction) < 1e-6f) return;
    const glm::vec2 down(0, -1);
    const float cross = down.x * direction.y - down.y * direction.x;
    // The angle is measured from (0, -1), the top of the screen with y growing downwards.
    // Direction (1, 0) gives 90 degrees and (0, 1) gives 180.
    SetZRotation(object, std::atan2(cross, glm::dot(down, direction)) * 180 / std::numbers::pi_v<float>);
}

void OffScreenIndicator::SetZRotation(engine::Object& object, float degrees) {
    if (!std::isfinite(degrees)) return;
    glm::vec3 euler = object.local.EulerDegrees();
    euler.z = degrees;
    object.local.SetEulerDegrees(euler);
    // The angle goes to the object's transform and to the image views on the same object, so the
    // two stay equal. A non-finite angle is refused above and leaves both unchanged.
    for (auto* image : object.GetComponents<engine::ImageView>()) image->rotation = degrees;
}

// Takes the anchors in order: the first stays where it is, and later ones move away from those
// already placed. `size` is in the same canvas fractions as the anchors.
void OffScreenIndicator::SpreadApart(std::vector<glm::vec2>& anchors, glm::vec2 size,
                                     const std::vector<Area>& keepClear) {
    if (size.x <= 0 || size.y <= 0) return;
    const glm::vec2 half = size / 2.0f;
    // A place is free inside the band and off the panels.
    const auto free = [&](glm::vec2 anchor, int axis) {
        return anchor[axis] >= ArrowsLow[axis] - 1e-4f && anchor[axis] <= ArrowsHigh[axis] + 1e-4f &&
               Covered(anchor, keepClear, half) == nullptr;
    };
    std::vector<glm::vec2> placed;
    for (glm::vec2& anchor : anchors) {
        // On the left or right edge arrows slide up and down; on the top or bottom edge sideways.
        const bool sideEdge = anchor.x <= ArrowsLow.x + 1e-4f || anchor.x >= ArrowsHigh.x - 1e-4f;
        // An anchor in a corner counts as being on a side edge and so moves vertically.
        const int axis = sideEdge ? 1 : 0;
        // The limit matters where two placed arrows push a third back and forth: after one try
        // more than there are placed arrows, it stays where it is, even if it still overlaps.
        for (std::size_t tries = 0; tries <= placed.size(); ++tries) {
            const glm::vec2* other = Overlapped(anchor, placed, size);
            if (other == nullptr) break;
            // The arrow keeps to the side it is already on. With height 0.1, a placed arrow at y
            // 0.5 and this one at 0.53, it moves to 0.6; if that place is taken by a panel or
            // outside the band, it goes to 0.4. Equal positions move down or right.
            const float away = anchor[axis] >= (*other)[axis] ? 1.0f : -1.0f;
            glm::vec2 moved = anchor;
            moved[axis] = (*other)[axis] + away * size[axis];
            // No room on that side: take the other side of the arrow in the way.
            if (!free(moved, axis)) moved[axis] = (*other)[axis] - away * size[axis];
            // The second choice isn't tested by `free`, so the clamp is what keeps it within the
            // band.
            moved[axis] = std::clamp(moved[axis], ArrowsLow[axis], ArrowsHigh[axis]);
            anchor = moved;
        }
        placed.push_back(anchor);
    }
}

// Moves the anchor up or down and never sideways, so an arrow at the left or right edge stays
// there.
glm::vec2 OffScreenIndicator::ClearOf(glm::vec2 anchor, const std::vector<Area>& keepClear, glm::vec2 halfSize) {
    for (std::size_t moves = 0; moves <= keepClear.size(); ++moves) {
        const Area* covered = Covered(anchor, keepClear, halfSize);
        if (covered == nullptr) break;
        // Compares the area's middle with the screen's: an area in the upper half sends the arrow
        // below it, others above. For one from 0.7 to 1.0 and a half height of 0.05 the anchor
        // becomes 0.65. Leaving one area can lead into the next, hence the loop; its limit ends it
        // when the areas leave no room.
        if (covered->min.y + covered->max.y < 1)
            anchor.y = std::min(covered->max.y + halfSize.y, ArrowsHigh.y);
        else
            anchor.y = std::max(covered->min.y - halfSize.y, ArrowsLow.y);
    }
    return anchor;
}

std::vector<OffScreenIndicator::Area> OffScreenIndicator::TouchControls() {
    const TouchInput* touch = TouchInput::Instance();
    if (touch == nullptr || !touch->ControlsShown()) return {};
    const glm::vec2 screen = touch->GetWorld().ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return {};
    // The controls are laid out in pixels from the bottom left.
    auto area = [screen](const ScreenArea& pixels) {
        // Turning y over swaps the ends, so the upper pixel edge becomes the smaller fraction. On
        // a screen 1000 high, pixels 100 to 300 from the bottom become 0.7 to 0.9 from the top.
        return Area{{pixels.min.x / screen.x, 1 - pixels.max.y / screen.y},
                    {pixels.max.x / screen.x, 1 - pixels.min.y / screen.y}};
    };
    std::vector<Area> areas;
    for (const SkillButton& button : touch->Buttons()) areas.push_back(area(button.rectTransform));
    areas.push_back(area(touch->ExtraButton().rectTransform));
    const CirclePad& pad = touch->MovementPad();
    areas.push_back(area(ScreenArea::Around(pad.centre, glm::vec2(pad.size))));
    return areas;
}

// Collected afresh at each call, so controls or panels that appear, move or close take effect the
// next time an arrow is placed.
std::vector<OffScreenIndicator::Area> OffScreenIndicator::KeepClear() {
    std::vector<Area> areas = TouchControls();
    if (const engine::World* world = engine::World::Current()) {
        const auto panels = ArrowKeepOut::Shown(*world);
        areas.insert(areas.end(), panels.begin(), panels.end());
    }
    return areas;
}

// Shared by the panels of all worlds, which is why Shown filters by world. It holds handles and
// not pointers, so an entry whose panel is gone reads as null and can be skipped or pruned.
std::vector<engine::Handle<ArrowKeepOut>> ArrowKeepOut::active_;

void ArrowKeepOut::OnEnable() {
    std::erase_if(active_, [](const auto& panel) { return panel.Get() == nullptr; });
    active_.emplace_back(this);
}

void ArrowKeepOut::OnDisable() {
    std::erase_if(active_, [this](const auto& panel) { return panel.Get() == nullptr || panel.Get() == this; });
}

std::vector<OffScreenIndicator::Area> ArrowKeepOut::Shown(const engine::World& world) {
    std::vector<OffScreenIndicator::Area> areas;
    for (const auto& handle : active_) {
        const ArrowKeepOut* panel = handle.Get();
        // An enabled panel may still sit under an inactive parent, where it covers nothing on
        // screen.
        if (panel == nullptr || &panel->GetWorld() != &world || !panel->GetObject().ActiveInHierarchy()) continue;
        const auto* rect = panel->GetObject().GetComponent<engine::RectTransform>();
        if (rect == nullptr) continue;
        const glm::vec2 screen = CanvasSizeOf(*rect);
        const engine::Rect& laidOut = rect->LaidOut();
        // A panel without a laid-out size has no area to keep clear, and a canvas without one
        // can't be divided by.
        if (screen.x <= 0 || screen.y <= 0 || laidOut.size.x <= 0 || laidOut.size.y <= 0) continue;
        areas.push_back({laidOut.position / screen, (laidOut.position + laidOut.size) / screen});
    }
    return areas;
}

// The order of the checks matters: Side proves that the rules exist before RoundType reads their
// state, and RoundType proves that play is on before BombAndView follows the bomb reference.
std::optional<BombIndicatorForAttackers::Bomb> BombIndicatorForAttackers::GetBomb() {
    const auto side = Side();
    if (!side || *side != sim::BombDefusal::Side::Attacking) return std::nullopt;
    if (RoundType() != Round::Playing) return std::nullopt;
    const auto bomb = BombAndView();
    if (!bomb) return std::nullopt;
    switch (bomb->first) {
    case BombState::Dropped:
        return Bomb{State::Dropped, bomb->second->Position()};
    case BombState::Carried:
        return Bomb{State::Carried, bomb->second->Position()};
    case BombState::Planted:
        return Bomb{State::Planted, bomb->second->Position()};
    // A bomb that is defused or has exploded needs no arrow, so it is treated like a missing one.
    case BombState::Defused:
    case BombState::Exploded:
        return std::nullopt;
    }
    throw std::runtime_error("Unhandled bomb state");
}

void BombIndicatorForAttackers::SetColor(glm::vec4 color) {
    for (const auto& part : coloredParts)
        if (auto* image = part.Get()) image->colour = color;
}

void BombIndicatorForAttackers::Update() {
    // The game's start is tested first, so the round state isn't read before then.
    const auto bomb = GameStarted() ? GetBomb() : std::nullopt;
    if (!bomb || OffScreenIndicator::ViewportContainsWorldPosition(bomb->position)) {
        SetShown(visuals, false);
        return;
    }
    SetShown(visuals, true);
    if (auto* rect = visuals.Get()) OffScreenIndicator::OrientTowards(*rect, bomb->position);
    // Has to follow OrientTowards, or the images meant to stay upright would show the rotation it
    // gave them.
    OffScreenIndicator::KeepRightSideUp(keepRightSideUp);
    switch (bomb->state) {
    case State::Planted:
        SetColor({1, 0, 0, 1});
        return;
    case State::Carried:
        SetColor({1, 1, 1, 1});
        return;
    case State::Dropped:
        SetColor({1, 0.922f, 0.016f, 1});
        return;
    }
    throw std::runtime_error("Unhandled bomb state " + std::to_string(static_cast<std::int32_t>(bomb->state)));
}

std::optional<glm::vec3> BombIndicatorForDefenders::BombPosition() {
    const auto side = Side();
    if (!side || *side != sim::BombDefusal::Side::Defending) return std::nullopt;
    if (RoundType() != Round::Playing) return std::nullopt;
    const auto bomb = BombAndView();
    // Defenders get a position for a planted bomb only; while it is dropped or carried their arrow
    // stays hidden.
    if (!bomb || bomb->first != BombState::Planted) return std::nullopt;
    return bomb->second->Position();
}

void BombIndicatorForDefenders::Update() {
    const auto position = GameStarted() ? BombPosition() : std::nullopt;
    if (!position || OffScreenIndicator::ViewportContainsWorldPosition(*position)) {
        SetShown(visuals, false);
        return;
    }
    SetShown(visuals, true);
    if (auto* rect = visuals.Get()) OffScreenIndicator::OrientTowards(*rect, *position);
    OffScreenIndicator::KeepRightSideUp(keepRightSideUp);
}

bool BombSiteIndicators::ShouldShow() {
    // The last round's end may already have turned to the next start: a finished match has no site to find.
    if (const auto* rules = MatchReads::Rules<sim::BombDefusal>(); rules != nullptr && rules->IsGameOver())
        return false;
    switch (RoundType()) {
    case Round::RoundEnd:
        return false;
    case Round::RoundStart:
        return true;
    // During play the answer depends on the bomb, which is looked up after the switch: the sites
    // matter as long as it is dropped or carried.
    case Round::Playing:
        break;
    }
    sim::Frame* f = MatchReads::Frame();
    sim::ActiveObject* object = f->GetActiveObject(MatchReads::State()->BombDefusal.roundState.Playing.bomb);
    sim::Behavior_Bomb* bomb = object != nullptr ? sim::BombAccess::StateOf(&object->_entity) : nullptr;
    if (bomb == nullptr) return false;
    switch (sim::BombAccess::Type(bomb)) {
    case BombState::Dropped:
    case BombState::Carried:
        return true;
    case BombState::Planted:
    case BombState::Defused:
    case BombState::Exploded:
        return false;
    }
    throw std::runtime_error("Unhandled bomb state");
}

void BombSiteIndicators::HideAll() {
    for (const auto& arrow : indicators) SetShown(arrow, false);
}

void BombSiteIndicators::Update() {
    if (!GameStarted() || MatchReads::Rules<sim::BombDefusal>() == nullptr) {
        HideAll();
        return;
    }
    // Sites and arrows are gathered once, in the first Update after the game has started with the
    // bomb rules present, and then kept.
    if (!initialized) {
        initialized = true;
        const kit::Map* map = MatchReads::Frame()->Map();
        if (map != nullptr)
            for (const auto& collider : map->StaticColliders) {
                if (collider.AssetGuid.empty()) continue;
                const kit::Asset* asset = sim::Assets().FindByGuid<kit::Asset>(collider.AssetGuid);
                // The cast also gives null for an asset that wasn't found, so one test drops both
                // unknown assets and those that aren't bomb sites.
                if (dynamic_cast<const sim::BombSite*>(asset) == nullptr) continue;
                // The map is flat: its Y becomes the world's Z, at height 0.
                bombSites.emplace_back(collider.Collider.Position.X.AsFloat(), 0,
                                       collider.Collider.Position.Y.AsFloat());
                // Pushed together with the position above, so the same index gives a site's place
                // and its letter.
                siteLetters_.push_back(BombSiteLetter(collider.Name));
            }
        ModeHost* host = ModeHost::Get();
        // Arrows already in the list are used first and new ones fill the gap. With two sites and
        // one arrow present, a single arrow is made, for index 1.
        while (host != nullptr && indicators.size() < bombSites.size()) {
            engine::Object* arrow = host->Instantiate(indicatorView, &GetObject());
            auto* rect = arrow != nullptr ? arrow->GetComponentInChildren<engine::RectTransform>(true) : nullptr;
            // The list wouldn't grow after a failed spawn and the loop would never end. Sites left
            // without an arrow are skipped below, where the index is held under both sizes.
            if (rect == nullptr) break;
            // Each arrow names the site it points at, as the site's mark on the ground does.
            const std::string& letter = siteLetters_[indicators.size()];
            if (auto* label = arrow->Find("Label"); label != nullptr && !letter.empty())
                if (auto* text = label->GetComponent<engine::Text>()) text->text = "Site " + letter;
            indicators.emplace_back(rect);
        }
    }
    if (!ShouldShow()) {
        HideAll();
        return;
    }
    std::vector<engine::RectTransform*> shown;
    for (std::size_t i = 0; i < bombSites.size() && i < indicators.size(); ++i) {
        const bool onScreen = OffScreenIndicator::ViewportContainsWorldPosition(bombSites[i]);
        SetShown(indicators[i], !onScreen);
        auto* rect = indicators[i].Get();
        if (onScreen || rect == nullptr) continue;
        OffScreenIndicator::OrientTowards(*rect, bombSites[i]);
        shown.push_back(rect);
    }
    // Spreading waits until all the arrows have their new anchors, since it compares them with
    // each other.
    SpreadShown(shown);
}

void BombSiteIndicators::SpreadShown(const std::vector<engine::RectTransform*>& shown) const {
    const auto* area = GetObject().GetComponent<engine::RectTransform>();
    if (shown.size() < 2 || area == nullptr) return;
    const engine::Rect& bounds = area->LaidOut();
    // The first arrow's size stands for all of them.
    const engine::Rect& arrow = shown.front()->LaidOut();
    if (bounds.size.x <= 0 || bounds.size.y <= 0) return;
    // A little air between neighbours keeps their labels apart.
    const glm::vec2 size = arrow.size * 1.1f / bounds.size;
    std::vector<glm::vec2> anchors;
    anchors.reserve(shown.size());
    // OrientTowards sets both anchors to the same point, so reading one is enough; both are
    // written back to keep it so.
    for (const auto* rect : shown) anchors.push_back(rect->anchorMin);
    OffScreenIndicator::SpreadApart(anchors, size, OffScreenIndicator::KeepClear());
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->anchorMin = shown[i]->anchorMax = anchors[i];
}

void BombView::Update() {
    ModeHost* host = ModeHost::Get();
    sim::Frame* f = MatchReads::Frame();
    if (host == nullptr || f == nullptr || f->Entities() == nullptr) return;
    const sim::EntityRef entity = host->EntityOfView(GetObject());
    if (entity._type != sim::EntityTypes::ActiveObject) return;
    sim::ActiveObject* object = f->GetActiveObject(static_cast<sim::EntityRefActiveObject>(entity));
    sim::Behavior_Bomb* bomb = object != nullptr ? sim::BombAccess::StateOf(&object->_entity) : nullptr;
    if (bomb == nullptr) return;
    const BombState state = sim::BombAccess::Type(bomb);
    if (auto* marker = pickupIndicator.Get()) marker->SetActive(state == BombState::Dropped);
    if (auto* model = defaultState.Get()) model->SetActive(state != BombState::Carried);
    if (state == BombState::Exploded) {
        if (auto* anim = animator.Get()) anim->SetBool("hide bomb", true);
        // Overrides the line above that showed the model, since an exploded bomb isn't a carried
        // one.
        if (auto* model = defaultState.Get()) model->SetActive(false);
        // The handle keeps later Updates from spawning another explosion while the first one
        // exists.
        if (!explosion) explosion = host->Instantiate(explosionView, &GetObject());
        return;
    }
    // In any state but exploded, the animator flag and the explosion are taken back, so a view
    // whose bomb leaves that state doesn't keep its traces.
    if (auto* anim = animator.Get()) anim->SetBool("hide bomb", false);
    if (auto* boom = explosion.Get()) GetWorld().Destroy(*boom);
    explosion = nullptr;
}

} // namespace client
