/*
 * Sets up the touch scheme and drives its movement and skill areas each time input is read.
 * OnCreate claims the single instance and builds the button views, OnEnable lays the controls out
 * and activates both areas, and ReadInput repeats the layout, shows or hides the areas and steps
 * them. The round events only flip `roundEnd_`, which takes effect at the next ReadInput.
 */
#include "client/match/controls/touch_input.h"

#include "client/match/controls/circle_pad_input.h"
#include "client/match/controls/cooldown_mark.h"
#include "client/match/local_player_queries.h"
#include "client/match/views/content_views.h"
#include "client/match/views/spawn_views.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "sim/state/events.h"

#include <array>
#include <string>

namespace client {
namespace {

engine::Handle<TouchInput>& InstanceHandle() {
    static engine::Handle<TouchInput> touch;
    return touch;
}

} // namespace

TouchInput* TouchInput::Instance() {
    return InstanceHandle().Get();
}

void TouchInput::OnCreate() {
    // The first instance keeps the handle. A second one returns before building any button views,
    // and destroys its whole object, not just this component.
    if (InstanceHandle().Get() != nullptr) {
        engine::Logger::Warn("A second TouchInput destroys itself");
        GetWorld().Destroy(GetObject());
        return;
    }
    InstanceHandle() = this;
    // Built before the buttons because every CreateView below takes the pointer; all buttons copy
    // this one mark.
    engine::Object* mark = BuildCooldownFeedback();
    skillArea.cooldownFeedback = mark;
    auto& layout = skillArea.bottomRightButtons.layoutOrder;
    for (std::size_t k = 0; k < layout.size(); ++k)
        layout[k].CreateView(GetWorld(), GetObject(), "Skill button " + std::to_string(k), mark);
    for (ExtraSkillButton& extra : skillArea.bottomCenterButtons)
        extra.skillButton.CreateView(GetWorld(), GetObject(), "Extra skill button", mark);
}

engine::Object* TouchInput::BuildCooldownFeedback() {
    // The static initialiser runs once per process, on the first call, so the component types are
    // registered before the template that may need them is instantiated.
    static const bool registered = [] {
        engine::ComponentTypes::Register<CooldownMark>();
        RegisterSpawnViews();
        return true;
    }();
    static_cast<void>(registered);
    if (cooldownFeedbackView.empty()) return nullptr;
    try {
        engine::Object& mark = ContentTemplates().Instantiate(GetWorld(), cooldownFeedbackView, &GetObject());
        // It serves only as the original to copy, so it stays inactive;
        // SkillButton::TriggerCooldownFeedback activates the copies.
        mark.SetActive(false);
        return &mark;
    } catch (const std::exception& error) {
        // A failure costs only the marks: the buttons get null, and TriggerCooldownFeedback then
        // returns without doing anything.
        engine::Logger::Error("Could not build " + cooldownFeedbackView + ": " + error.what());
        return nullptr;
    }
}

void TouchInput::OnDestroy() {
    // A refused second instance is destroyed too, and the address check keeps it from clearing the
    // first one's handle.
    if (InstanceHandle().Address() == this) InstanceHandle() = nullptr;
}

void TouchInput::OnEnable() {
    // Round events are not listened to while disabled, so an old round end must not keep the
    // controls hidden after re-enabling.
    roundEnd_ = false;
    events_.push_back(sim::EventRoundEnded::OnRaised.Subscribe([this](const sim::EventRoundEnded&) { SetRoundEnd(); }));
    events_.push_back(
        sim::EventRoundStarted::OnRaised.Subscribe([this](const sim::EventRoundStarted&) { UnsetRoundEnd(); }));
    // Layout sets the resting place that is passed to the movement area on the next line, so it
    // has to run first.
    Layout();
    movementArea.OnBecomesActive(GetWorld(), GetObject(), movementArea.RestingPlace());
    Layout();
    skillArea.OnBecomesActive(localInputState);
}

void TouchInput::OnDisable() {
    // OnEnable adds two subscriptions each time; without clearing, every disable and enable would
    // leave another pair in the list.
    events_.clear();
    movementArea.OnBecomesInactive(GetWorld());
    skillArea.OnBecomesInactive();
}

void TouchInput::Start() {
    ActivateThis();
}

void TouchInput::Layout() {
    const glm::vec2 screen = GetWorld().ScreenSize();
    // Pads and buttons are sized by screen height, so they do not stretch on wide screens. At 1920
    // x 1080 the first button is centred at (1704, 216) with 216 as its size, the others get 162.
    const float unit = screen.y;
    movementArea.touchableArea = {{0, 0}, {screen.x * 0.45f, screen.y * 0.75f}};
    movementArea.circlePadBounds = {{unit * 0.03f, unit * 0.03f}, {screen.x * 0.45f, screen.y * 0.75f}};
    movementArea.circlePad.size = unit * 0.3f;
    movementArea.SetRestingPlace({unit * 0.28f, unit * 0.26f});
    skillArea.circlePad.size = unit * 0.34f;
    // Copied on every layout, so a changed `deadzone` reaches the skill area at the next
    // ReadInput.
    skillArea.deadzone = deadzone;
    // One centre per ability slot, in layout order. Should `UISkill::Slots` grow, the entries not
    // listed here would be zero and put their buttons at the screen's origin.
    const std::array<glm::vec2, UISkill::Slots> centres{
        glm::vec2{screen.x - unit * 0.2f, unit * 0.2f}, glm::vec2{screen.x - unit * 0.46f, unit * 0.12f},
        glm::vec2{screen.x - unit * 0.42f, unit * 0.38f}, glm::vec2{screen.x - unit * 0.16f, unit * 0.48f}};
    auto& layout = skillArea.bottomRightButtons.layoutOrder;
    for (std::size_t k = 0; k < layout.size(); ++k)
        layout[k].rectTransform = ScreenArea::Around(centres[k], glm::vec2(unit * (k == 0 ? 0.2f : 0.15f)));
    for (ExtraSkillButton& extra : skillArea.bottomCenterButtons)
        extra.skillButton.rectTransform = ScreenArea::Around({screen.x * 0.5f, unit * 0.1f}, glm::vec2(unit * 0.13f));
}

void TouchInput::SetButtonInteractable(std::size_t slot, bool interactable) {
    auto& buttons = skillArea.bottomRightButtons.layoutOrder;
    if (slot >= buttons.size()) return;
    if (interactable)
        buttons[slot].SetInteractable();
    else
        buttons[slot].SetNonInteractable();
}

glm::vec2 TouchInput::WorldCoordinates(glm::vec2 screen) const {
    return CirclePadInput::WorldCoordinates(GetWorld(), screen);
}

void TouchInput::ReadInput() {
    ModuleStep();
    // Repeated before the areas are stepped, so they work with rectangles that fit the current
    // screen size.
    Layout();
    const sim::Character* hero = LocalPlayerQueries::LocalCharacter();
    if (hero != nullptr && LocalPlayerQueries::IsAlive() && !roundEnd_) {
        movementArea.Show();
        skillArea.Show();
    } else {
        movementArea.Hide();
        skillArea.Hide();
    }
    // Both areas are stepped even while hidden; the hero's state decides only between Show and
    // Hide.
    skillArea.Step(GetWorld());
    movementArea.Step(GetWorld(), localInputState);
}

} // namespace client
