/*
 * Draws the touch controls, the touch marks and the software cursor onto the canvas, in two passes
 * so that the cursor can come after the interface. Control positions are measured from the bottom
 * of the screen and the canvas from the top, so shapes go through `Circle` and `FromBottom`, which
 * flip them. Fonts, icons and the cursor picture are loaded when first needed and then kept.
 * Within a pass, later calls cover earlier ones, so the order of the draw calls is part of the
 * result.
 */
#include "client/match/match_overlay.h"

#include "client/assets/asset_db.h"
#include "client/match/controls/set_cursor_texture.h"
#include "client/match/controls/touch_feedback.h"
#include "client/match/controls/touch_input.h"
#include "client/match/game_manager.h"
#include "client/match/local_player_queries.h"
#include "client/match/mode_presentation.h"
#include "client/match/sim_runner.h"
#include "client/match/views/character_manager.h"
#include "client/match/views/spawn_views.h"
#include "platform/engine/gpu/font.h"
#include "platform/engine/gpu/font_files.h"
#include "platform/engine/gpu/image.h"
#include "platform/engine/gpu/texture.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/world.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace client {
namespace {

// The area's upper edge becomes the rectangle's top. On a screen 1080 high, an area from y 100 to
// 300 starts at 1080 - 300 = 780 and stays 200 high.
engine::Rect FromBottom(const ScreenArea& area, glm::ivec2 size) {
    return {{area.min.x, static_cast<float>(size.y) - area.max.y}, area.Size()};
}

// Gives only the square around the circle; callers pass half the diameter as the corner radius to
// make it round.
engine::Rect Circle(glm::vec2 centre, float diameter, glm::ivec2 size) {
    return FromBottom(ScreenArea::Around(centre, glm::vec2(diameter)), size);
}

} // namespace

MatchOverlay::MatchOverlay() = default;
MatchOverlay::~MatchOverlay() = default;

engine::SceneRenderer::OverlayPass MatchOverlay::CursorPass() {
    return [this](engine::World& world, engine::Canvas& canvas, glm::ivec2 size) { DrawCursor(world, canvas, size); };
}

engine::SceneRenderer::OverlayPass MatchOverlay::Pass() {
    return [this](engine::World& world, engine::Canvas& canvas, glm::ivec2 size) { Draw(world, canvas, size); };
}

void MatchOverlay::Draw(engine::World& world, engine::Canvas& canvas, glm::ivec2 size) {
    // Made on the first draw and kept, so its size follows the screen height at that moment: 1080
    // gives 25, and small screens get at least 14. If loading fails, the whole pass is skipped and
    // the next draw tries again; `DrawSkillButton` relies on the font being there.
    if (!font_) {
        try {
            font_ = std::make_unique<engine::Font>(engine::FindFontFile(engine::FontFace::Display),
                                                   std::max(14, size.y / 42), 2);
        } catch (const std::exception&) {
            return;
        }
    }
    DrawTouchControls(world, canvas, size);
}

void MatchOverlay::DrawCursor(engine::World& world, engine::Canvas& canvas, glm::ivec2 size) {
    const SetCursorTexture* cursor = SetCursorTexture::Software();
    if (cursor == nullptr || cursor->Picture().Width() == 0) return;
    // The texture is rebuilt only when a different cursor object becomes current, which avoids an
    // upload on every frame. A new picture inside the same object would not be picked up.
    if (cursorOf_ != cursor) {
        cursorOf_ = cursor;
        cursorTexture_ = std::make_unique<engine::Texture>(cursor->Picture());
    }
    // The mouse is measured from the bottom-left corner, the canvas from the top-left.
    const glm::vec2 mouse = world.GetInput().MousePosition();
    const glm::vec2 tip{mouse.x, static_cast<float>(size.y) - mouse.y};
    const glm::vec2 picture{cursor->Picture().Width(), cursor->Picture().Height()};
    // Shifted by the hot spot so that this point of the picture, not its corner, lies on the
    // mouse: a tip at (400, 300) with hot spot (5, 2) puts the corner at (395, 298).
    canvas.DrawImage(*cursorTexture_, {tip - cursor->hotSpot, picture});
}

float MatchOverlay::ReviveProgress(float activated, float needed) {
    // Written as a negated comparison so that a NaN `needed` is refused along with zero and
    // negative values. Otherwise 3 of 4 seconds gives 0.75, and 5 of 4 is held at 1.
    if (!(needed > 0) || !std::isfinite(activated)) return 0;
    return std::clamp(activated / needed, 0.0f, 1.0f);
}

const engine::Texture* MatchOverlay::IconOf(std::int32_t ability, int pixels) {
    if (ability <= 0) return nullptr;
    if (const auto found = icons_.find(ability); found != icons_.end()) return found->second.get();
    // The empty entry is stored before anything is loaded, so an ability without a usable icon is
    // remembered as null: it is neither read again nor warned about on every frame. The cache
    // ignores `pixels`, so the size of the first request stays for good.
    std::unique_ptr<engine::Texture>& icon = icons_[ability];
    const AssetBase* container = AssetDB::FindAsset(ability);
    const auto* file = container != nullptr ? container->ClientJson().if_contains("icon") : nullptr;
    if (file == nullptr || !file->is_string()) return nullptr;
    const std::filesystem::path path = AssetDB::ContentFolder() / std::string(file->as_string());
    try {
        icon = std::make_unique<engine::Texture>(engine::Image::LoadSvgFile(path.string(), pixels, pixels));
    } catch (const std::exception& error) {
        engine::Logger::Warn("The icon " + path.string() + " cannot be drawn: " + error.what());
    }
    return icon.get();
}

const engine::Texture* MatchOverlay::IconFile(const std::string& file, int pixels) {
    if (file.empty()) return nullptr;
    if (const auto found = fileIcons_.find(file); found != fileIcons_.end()) return found->second.get();
    // Same rule as in `IconOf`: the entry exists before the load, so a failed file stays null and
    // is logged once.
    std::unique_ptr<engine::Texture>& icon = fileIcons_[file];
    const std::filesystem::path path = AssetDB::ContentFolder() / file;
    try {
        icon = std::make_unique<engine::Texture>(engine::Image::LoadSvgFile(path.string(), pixels, pixels));
    } catch (const std::exception& error) {
        engine::Logger::Warn("The icon " + path.string() + " cannot be drawn: " + error.what());
    }
    return icon.get();
}

void MatchOverlay::DrawSkillButton(engine::Canvas& canvas, const SkillButton& button, glm::vec3 face, glm::ivec2 size) {
    const glm::vec2 centre = button.rectTransform.Centre();
    // The face, border, icon and text box are all sized from this diameter, so the held scale
    // resizes the button as a whole.
    const float diameter = button.rectTransform.Size().x * button.HeldScale();
    const float b = button.Brightness();
    canvas.DrawRoundedRect(Circle(centre, diameter, size), diameter / 2, {0.1f, 0.08f, 0.14f, 0.55f});
    canvas.DrawRoundedRect(Circle(centre, diameter * 0.86f, size), diameter * 0.43f, {face * b, 0.9f});
    canvas.DrawRoundedRect(Circle(centre, diameter * 0.86f, size), diameter * 0.43f, {1, 1, 1, 0.35f * b},
                           {.borderWidth = std::max(2.0f, diameter * 0.03f)});
    // The resolution to rasterise at, matching the drawn icon but held between 16 and 256: a
    // diameter of 200 gives 120, and 500 gives 256 rather than 300. It matters only the first time
    // an icon is loaded.
    const int pixels = std::clamp(static_cast<int>(diameter * 0.6f), 16, 256);
    // The icon file is consulted only when the button has no ability; an ability whose icon is
    // missing does not fall back to it.
    const engine::Texture* icon =
        button.ability != 0 ? IconOf(button.ability, pixels) : IconFile(button.iconFile, pixels);
    // A button may place its icon away from its centre; the plate and face stay where they are.
    const glm::vec2 at = button.icon.value_or(centre);
    if (icon != nullptr) {
        canvas.DrawImage(*icon, Circle(at, diameter * 0.6f, size), {.tint = {b, b, b, 1}});
    } else if (button.inputIdx) {
        // Without an icon, the input's number is shown counted from one, so index 0 reads "1".
        canvas.DrawTextCentred(*font_, std::to_string(*button.inputIdx + 1), Circle(at, diameter, size),
                               {{0.15f, 0.1f, 0.2f, 1}, {0, 0, 0, 0}, {0, 0}, {0, 0, 0, 0}});
    }
}

void MatchOverlay::DrawCooldownMarks(engine::Canvas& canvas, const SkillButton& button, glm::ivec2 size) {
    const glm::vec2 centre = button.rectTransform.Centre();
    const float diameter = button.rectTransform.Size().x * button.HeldScale();
    for (const CooldownMark* mark : button.CooldownMarks()) {
        const float fade = std::clamp(mark->alpha, 0.0f, 1.0f);
        // The ring's size comes from the scale of the mark's own object, so whatever animates that
        // object drives the ring: on a button of 100, a scale of 1.5 draws a ring of 150. The
        // clamp rules out negative sizes and rings above twice the button.
        const float ring = diameter * std::clamp(mark->GetObject().local.scale.x, 0.0f, 2.0f);
        // Tints just the button's face, 0.86 of the diameter as in `DrawSkillButton`; tint and
        // ring fade together with the mark's alpha.
        canvas.DrawRoundedRect(Circle(centre, diameter * 0.86f, size), diameter * 0.43f,
                               {0.85f, 0.15f, 0.2f, 0.55f * fade});
        canvas.DrawRoundedRect(Circle(centre, ring, size), ring / 2, {1, 0.3f, 0.3f, 0.9f * fade},
                               {.borderWidth = std::max(3.0f, diameter * 0.06f)});
    }
}

void MatchOverlay::DrawTouchControls(engine::World&, engine::Canvas& canvas, glm::ivec2 size) {
    TouchInput* touch = TouchInput::Instance();
    if (touch != nullptr && touch->ControlsShown()) {
        const CirclePad& pad = touch->MovementPad();
        canvas.DrawRoundedRect(Circle(pad.centre, pad.size, size), pad.size / 2, {1, 1, 1, 0.18f});
        canvas.DrawRoundedRect(Circle(pad.centre, pad.size, size), pad.size / 2, {1, 1, 1, 0.4f},
                               {.borderWidth = std::max(2.0f, pad.size * 0.02f)});
        canvas.DrawRoundedRect(Circle(pad.padHeldPart, pad.size * 0.42f, size), pad.size * 0.21f, {1, 1, 1, 0.55f});
        for (const SkillButton* button : touch->skillArea.bottomRightButtons)
            if (button->active) DrawSkillButton(canvas, *button, {0.98f, 0.82f, 0.35f}, size);
        for (const ExtraSkillButton& extra : touch->skillArea.bottomCenterButtons)
            if (extra.skillButton.active) DrawSkillButton(canvas, extra.skillButton, {0.4f, 0.8f, 0.95f}, size);
        const CirclePad& aim = touch->AimPad();
        if (aim.visible) {
            canvas.DrawRoundedRect(Circle(aim.centre, aim.size, size), aim.size / 2, {1, 1, 1, 0.15f});
            // The inner ring shows the dead zone as a share of the pad's size: 0.25 on a pad of
            // 200 gives a ring 50 across.
            const float tap = aim.size * std::clamp(touch->skillArea.deadzone, 0.0f, 1.0f);
            canvas.DrawRoundedRect(Circle(aim.centre, tap, size), tap / 2, {1, 1, 1, 0.3f}, {.borderWidth = 2});
            canvas.DrawRoundedRect(Circle(aim.padHeldPart, aim.size * 0.36f, size), aim.size * 0.18f,
                                   {1, 0.85f, 0.4f, 0.7f});
        }
        // Over the aiming pad, which opens on the very button whose ability is still cooling down.
        for (const SkillButton* button : touch->skillArea.bottomRightButtons)
            if (button->active) DrawCooldownMarks(canvas, *button, size);
        for (const ExtraSkillButton& extra : touch->skillArea.bottomCenterButtons)
            if (extra.skillButton.active) DrawCooldownMarks(canvas, extra.skillButton, size);
    }
    // Outside the check above, so touch marks are drawn even while the controls are hidden.
    if (const TouchFeedback* feedback = TouchFeedback::Instance()) {
        const float diameter = static_cast<float>(size.y) * 0.06f;
        for (const TouchFeedback::Mark& mark : feedback->Marks()) {
            // A mark's age runs from 0 to 1 over `MarkSeconds`, while its ring grows from 0.6 to
            // 1.6 of the base diameter and its opacity falls from 0.8 to 0. Halfway it is 1.1 wide
            // at 0.4 opacity.
            const float t = std::clamp(mark.age / TouchFeedback::MarkSeconds, 0.0f, 1.0f);
            const float ring = diameter * (0.6f + t);
            canvas.DrawRoundedRect(Circle(feedback->ScreenPosition(mark, size), ring, size), ring / 2,
                                   {1, 1, 1, 0.8f * (1 - t)}, {.borderWidth = 3});
        }
    }
}

} // namespace client
