#include "client/match/match_overlay.h"

#include "client/assets/asset_db.h"
#include "client/assets/bot_names.h"
#include "client/match/cameras/pregame_camera_controller.h"
#include "client/match/controls/set_cursor_texture.h"
#include "client/match/controls/touch_feedback.h"
#include "client/match/controls/touch_input.h"
#include "client/match/game_manager.h"
#include "client/match/local_player_queries.h"
#include "client/match/mode_presentation.h"
#include "client/match/sim_runner.h"
#include "client/match/views/character_manager.h"
#include "client/match/views/character_top_canvas_updater.h"
#include "client/match/views/spawn_views.h"
#include "platform/engine/graphics/scene_camera.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/render/font.h"
#include "platform/engine/render/font_files.h"
#include "platform/engine/render/image.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/world.h"
#include "sim/behaviours/health.h"
#include "sim/game/characters/character.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace client {
namespace {

engine::Rect FromBottom(const ScreenArea& area, glm::ivec2 size) {
    return {{area.min.x, static_cast<float>(size.y) - area.max.y}, area.Size()};
}

engine::Rect Circle(glm::vec2 centre, float diameter, glm::ivec2 size) {
    return FromBottom(ScreenArea::Around(centre, glm::vec2(diameter)), size);
}

} // namespace

MatchOverlay::MatchOverlay() = default;
MatchOverlay::~MatchOverlay() = default;

engine::SceneRenderer::OverlayPass MatchOverlay::IntroPass() {
    return [this](engine::World& world, engine::Canvas& canvas, glm::ivec2 size) {
        if (font_) DrawIntro(world, canvas, size);
        DrawCursor(world, canvas, size);
    };
}

engine::SceneRenderer::OverlayPass MatchOverlay::Pass() {
    return [this](engine::World& world, engine::Canvas& canvas, glm::ivec2 size) { Draw(world, canvas, size); };
}

float MatchOverlay::Scaling(glm::vec2 overflow, float falloffFactor) {
    const float length = glm::length(overflow);
    if (!std::isfinite(length) || !std::isfinite(falloffFactor)) return 1;
    return std::min(1.0f, std::exp(-length * falloffFactor));
}

void MatchOverlay::Draw(engine::World& world, engine::Canvas& canvas, glm::ivec2 size) {
    if (!font_) {
        try {
            font_ = std::make_unique<engine::Font>(engine::FindFontFile(engine::FontFace::Display),
                                                   std::max(14, size.y / 42), 2);
            titleFont_ = std::make_unique<engine::Font>(engine::FindFontFile(engine::FontFace::Display),
                                                        std::max(28, size.y / 11), 3);
        } catch (const std::exception&) {
            return;
        }
    }
    DrawHeroes(world, canvas, size);
    DrawTouchControls(world, canvas, size);
}

void MatchOverlay::DrawCursor(engine::World& world, engine::Canvas& canvas, glm::ivec2 size) {
    const SetCursorTexture* cursor = SetCursorTexture::Software();
    if (cursor == nullptr || cursor->Picture().Width() == 0) return;
    if (cursorOf_ != cursor) {
        cursorOf_ = cursor;
        cursorTexture_ = std::make_unique<engine::Texture>(cursor->Picture());
    }
    // The mouse is measured from the bottom-left corner, the canvas from the top-left.
    const glm::vec2 mouse = world.GetInput().MousePosition();
    const glm::vec2 tip{mouse.x, static_cast<float>(size.y) - mouse.y};
    const glm::vec2 picture{cursor->Picture().Width(), cursor->Picture().Height()};
    canvas.DrawImage(*cursorTexture_, {tip - cursor->hotSpot, picture});
}

float MatchOverlay::ReviveProgress(float activated, float needed) {
    if (!(needed > 0) || !std::isfinite(activated)) return 0;
    return std::clamp(activated / needed, 0.0f, 1.0f);
}

void MatchOverlay::DrawIntro(engine::World& world, engine::Canvas& canvas, glm::ivec2 size) {
    using Stage = PregameCameraController::Stage;
    const PregameCameraController* intro = PregameCameraController::Running(world);
    if (intro == nullptr || intro->CurrentStage() == Stage::Setup || intro->CurrentStage() >= Stage::SpawnHud) return;
    const glm::vec2 screen = size;
    const glm::vec4 ink{0.1f, 0.08f, 0.14f, 1};
    const engine::TextStyle title{{1, 1, 1, 1}, ink, {0, 4}, {0, 0, 0, 0.4f}};
    canvas.FillRect({{0, 0}, screen}, {0.08f, 0.06f, 0.16f, 0.8f * intro->BackgroundAlpha()});
    switch (intro->CurrentStage()) {
    case Stage::GameMode: {
        // The title drops in and settles during its first half second.
        const float settle = std::clamp(intro->TimeInState() / 0.5f, 0.0f, 1.0f);
        const float drop = (1 - settle * settle) * screen.y * 0.08f;
        canvas.DrawTextCentred(*titleFont_, intro->Title(), {{0, screen.y * 0.3f - drop}, {screen.x, screen.y * 0.18f}},
                               title);
        canvas.DrawTextCentred(*font_, intro->Description(),
                               {{screen.x * 0.15f, screen.y * 0.5f}, {screen.x * 0.7f, screen.y * 0.08f}},
                               {{1, 0.92f, 0.7f, 1}, ink, {0, 2}, {0, 0, 0, 0.35f}});
        break;
    }
    case Stage::Teams: {
        const float columnWidth = screen.x * 0.3f;
        const float cardHeight = std::max(34.0f, screen.y * 0.07f);
        const float slide = std::clamp(intro->TimeInState() / 0.35f, 0.0f, 1.0f);
        for (int side = 0; side < 2; ++side) {
            const bool left = side == 0;
            const float x =
                left ? screen.x * 0.12f - (1 - slide) * columnWidth : screen.x * 0.58f + (1 - slide) * columnWidth;
            const std::string& name = left ? intro->LeftTeamText() : intro->RightTeamText();
            const glm::vec4 colour = left ? intro->LeftTeamColour() : intro->RightTeamColour();
            canvas.DrawTextCentred(*font_, name, {{x, screen.y * 0.14f}, {columnWidth, cardHeight}},
                                   {colour, ink, {0, 2}, {0, 0, 0, 0.35f}});
            float y = screen.y * 0.14f + cardHeight * 1.3f;
            for (const PregameCameraController::Card& card : intro->Cards()) {
                if (card.left != left || y > screen.y - cardHeight) continue;
                const engine::Rect back{{x, y}, {columnWidth, cardHeight}};
                canvas.DrawRoundedRect(back, cardHeight * 0.3f, {0.12f, 0.1f, 0.2f, 0.9f});
                canvas.DrawRoundedRect({{x, y}, {cardHeight * 0.22f, cardHeight}}, cardHeight * 0.11f, card.colour);
                canvas.DrawTextCentred(*font_, card.playerName,
                                       {{x + cardHeight * 0.3f, y}, {columnWidth * 0.55f, cardHeight}},
                                       {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0}, {0, 0, 0, 0}});
                canvas.DrawTextCentred(*font_, card.heroName,
                                       {{x + columnWidth * 0.55f, y}, {columnWidth * 0.43f, cardHeight}},
                                       {card.colour, {0, 0, 0, 0}, {0, 0}, {0, 0, 0, 0}});
                y += cardHeight * 1.15f;
            }
        }
        break;
    }
    case Stage::SpawnLerp: {
        const float pop = std::clamp(intro->TimeInState() / 0.25f, 0.0f, 1.0f);
        const float height = screen.y * 0.2f * (0.6f + 0.4f * pop);
        canvas.FillRect({{0, screen.y * 0.4f}, {screen.x, screen.y * 0.2f}}, {0.95f, 0.33f, 0.3f, 0.8f * pop});
        canvas.DrawTextCentred(*titleFont_, "Battle!", {{0, screen.y * 0.5f - height / 2}, {screen.x, height}}, title);
        break;
    }
    default:
        break;
    }
}

void MatchOverlay::DrawHeroes(engine::World& world, engine::Canvas& canvas, glm::ivec2 size) {
    sim::Frame* frame = sim::Frame::Current;
    engine::SceneCamera* camera = engine::SceneCamera::Main(world);
    EntityViewUpdater* updater = EntityViewUpdater::Instance();
    if (frame == nullptr || camera == nullptr || updater == nullptr) return;
    const glm::vec2 screen = size;
    auto heroes = frame->GetAllCharacters();
    std::unordered_map<sim::EntityRef, HealthBar, EntityRefHash> seen;
    while (heroes.Next()) {
        sim::Character* hero = heroes.Current;
        engine::Object* view = updater->GetViewObject(hero->_entity._ref);
        const sim::Behavior_Health* health = sim::CharacterOps::GetComponent_Health(hero);
        if (view == nullptr || health == nullptr || health->Fields.remaining <= kit::FP::Zero) continue;
        // A hero the viewer cannot see must not give itself away by its plate either.
        auto* manager = view->GetComponent<CharacterManager>();
        const auto* overlay = view->GetComponentInChildren<CharacterTopCanvasUpdater>(true);
        if (overlay == nullptr || !overlay->Shown() || (manager != nullptr && !manager->BodyShown()) ||
            CharacterManager::GetCurrentVisibility(hero) <= CharacterManager::Visibility::InBrush)
            continue;
        const auto projected = camera->WorldToScreen(view->Position() + glm::vec3(0, 2.6f, 0), screen);
        if (!projected) continue;
        HealthBar bar = bars_.contains(hero->_entity._ref) ? bars_[hero->_entity._ref] : HealthBar{};
        const float pool = HealthBar::MaxOf(*health);
        bar.UpdateMaxHealth(pool > 0 ? pool : 100.0f);
        bar.UpdateHealth(health->Fields.remaining.AsFloat());
        bar.Tick(world.Clock().deltaTime);
        seen[hero->_entity._ref] = bar;

        glm::vec2 at{projected->x, projected->y};
        float scale = 1;
        if (overlay->Clamped()) {
            const glm::vec2 viewport = at / screen;
            const glm::vec2 clamped = glm::clamp(viewport, glm::vec2(0.04f), glm::vec2(0.96f));
            scale = Scaling((viewport - clamped) * glm::vec2(screen.x / screen.y, 1), 2);
            at = clamped * screen;
        }
        const float width = std::max(64.0f, screen.y * 0.085f) * scale;
        const float height = std::max(8.0f, screen.y * 0.012f) * scale;
        const engine::Rect back{{at.x - width / 2, at.y - height / 2}, {width, height}};
        const glm::vec4 colour = overlay->Color();
        canvas.PushAlpha(scale);
        canvas.DrawRoundedRect({back.position - glm::vec2(2), back.size + glm::vec2(4)}, height,
                               {0.1f, 0.08f, 0.14f, 0.85f});
        const float max = std::max(bar.Max(), 1.0f);
        canvas.DrawRoundedRect({back.position, {width * std::clamp(bar.UnderHealth() / max, 0.0f, 1.0f), height}},
                               height / 2, {1, 1, 1, 0.8f});
        canvas.DrawRoundedRect({back.position, {width * std::clamp(bar.Health() / max, 0.0f, 1.0f), height}},
                               height / 2, colour);
        const int markers = bar.Markers();
        const float segment = markers > 0 ? width / (static_cast<float>(markers) + bar.LastSegmentWidth()) : width;
        for (int i = 1; i <= markers && markers < 40; ++i)
            canvas.FillRect({{back.position.x + segment * static_cast<float>(i) - 0.5f, back.position.y}, {1, height}},
                            {0.1f, 0.08f, 0.14f, 0.5f});
        canvas.DrawTextCentred(*font_, overlay->Name(),
                               {{at.x - width, at.y - height * 3.4f}, {width * 2, height * 2.2f}},
                               {glm::vec4(1), {0.1f, 0.08f, 0.14f, 1}, {0, 0}, {0, 0, 0, 0}});
        canvas.PopAlpha();
    }
    bars_ = std::move(seen);
}

const engine::Texture* MatchOverlay::IconOf(std::int32_t ability, int pixels) {
    if (ability <= 0) return nullptr;
    if (const auto found = icons_.find(ability); found != icons_.end()) return found->second.get();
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
    const float diameter = button.rectTransform.Size().x * button.HeldScale();
    const float b = button.Brightness();
    canvas.DrawRoundedRect(Circle(centre, diameter, size), diameter / 2, {0.1f, 0.08f, 0.14f, 0.55f});
    canvas.DrawRoundedRect(Circle(centre, diameter * 0.86f, size), diameter * 0.43f, {face * b, 0.9f});
    canvas.DrawRoundedRect(Circle(centre, diameter * 0.86f, size), diameter * 0.43f, {1, 1, 1, 0.35f * b},
                           {.borderWidth = std::max(2.0f, diameter * 0.03f)});
    for (const CooldownMark* mark : button.CooldownMarks()) {
        const float fade = std::clamp(mark->alpha, 0.0f, 1.0f);
        const float ring = diameter * std::clamp(mark->GetObject().local.scale.x, 0.0f, 2.0f);
        canvas.DrawRoundedRect(Circle(centre, diameter * 0.86f, size), diameter * 0.43f,
                               {0.85f, 0.15f, 0.2f, 0.55f * fade});
        canvas.DrawRoundedRect(Circle(centre, ring, size), ring / 2, {1, 0.3f, 0.3f, 0.9f * fade},
                               {.borderWidth = std::max(3.0f, diameter * 0.06f)});
    }
    const int pixels = std::clamp(static_cast<int>(diameter * 0.6f), 16, 256);
    const engine::Texture* icon =
        button.ability != 0 ? IconOf(button.ability, pixels) : IconFile(button.iconFile, pixels);
    const glm::vec2 at = button.icon.value_or(centre);
    if (icon != nullptr) {
        canvas.DrawImage(*icon, Circle(at, diameter * 0.6f, size), {.tint = {b, b, b, 1}});
    } else if (button.inputIdx) {
        canvas.DrawTextCentred(*font_, std::to_string(*button.inputIdx + 1), Circle(at, diameter, size),
                               {{0.15f, 0.1f, 0.2f, 1}, {0, 0, 0, 0}, {0, 0}, {0, 0, 0, 0}});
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
            const float tap = aim.size * std::clamp(touch->skillArea.deadzone, 0.0f, 1.0f);
            canvas.DrawRoundedRect(Circle(aim.centre, tap, size), tap / 2, {1, 1, 1, 0.3f}, {.borderWidth = 2});
            canvas.DrawRoundedRect(Circle(aim.padHeldPart, aim.size * 0.36f, size), aim.size * 0.18f,
                                   {1, 0.85f, 0.4f, 0.7f});
        }
    }
    if (const TouchFeedback* feedback = TouchFeedback::Instance()) {
        const float diameter = static_cast<float>(size.y) * 0.06f;
        for (const TouchFeedback::Mark& mark : feedback->Marks()) {
            const float t = std::clamp(mark.age / TouchFeedback::MarkSeconds, 0.0f, 1.0f);
            const float ring = diameter * (0.6f + t);
            canvas.DrawRoundedRect(Circle(mark.position, ring, size), ring / 2, {1, 1, 1, 0.8f * (1 - t)},
                                   {.borderWidth = 3});
        }
    }
}

} // namespace client
