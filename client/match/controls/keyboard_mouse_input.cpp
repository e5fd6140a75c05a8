/*
 * Fills the input state from keys and mouse each frame, in two independent steps: one picks the
 * slot to cast, the other the walking direction. It sets no aim direction, so casts take the
 * movement or the facing. Short taps are remembered against the poller's count, because frames and
 * simulation ticks don't run in step.
 */
#include "client/match/controls/keyboard_mouse_input.h"

#include "client/match/controls/sim_input_poller.h"
#include "client/match/local_player_queries.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/state/entities.h"

#include <array>
#include <utility>
#include <vector>

namespace client {
namespace {

struct SlotKeys {
    int slot;
    std::array<engine::Key, 2> keys;
    bool rightButton;
};

// The row order is the priority when several keys are held. A slot with one key repeats it, as S
// does, so that both entries can be tested alike.
constexpr std::array<SlotKeys, 5> Table{{
    {0, {engine::Key::Q, engine::Key::X}, true},
    {1, {engine::Key::W, engine::Key::Z}, false},
    {2, {engine::Key::E, engine::Key::Space}, false},
    {3, {engine::Key::R, engine::Key::LeftShift}, false},
    {4, {engine::Key::S, engine::Key::S}, false},
}};

// The slot isn't range-checked here: `Cast` asks for a name only once the slot has shown aim data,
// which slots past the abilities never do.
std::string AbilityName(int slot) {
    sim::Character* hero = LocalPlayerQueries::LocalCharacter();
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const kit::Asset* ability =
        hero != nullptr && registry != nullptr ? registry->ById(hero->Fields.Abilities[slot]._template._id) : nullptr;
    return ability != nullptr ? ability->Guid() : std::to_string(slot);
}

std::string KeyName(engine::Key key) {
    switch (key) {
    case engine::Key::Space:
        return "Space";
    case engine::Key::LeftShift:
        return "Left Shift";
    default:
        break;
    }
    const int code = static_cast<int>(key);
    // Letter keys carry lower-case character codes and are shown as capitals.
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 'A'));
    if (code > ' ' && code < 127) return std::string(1, static_cast<char>(code));
    return "?";
}

} // namespace

std::string KeyboardMouseInput::KeysText() {
    std::string text;
    for (const SlotKeys& row : Table) {
        std::vector<std::string> names{KeyName(row.keys[0])};
        if (row.keys[1] != row.keys[0]) names.push_back(KeyName(row.keys[1]));
        if (row.rightButton) names.emplace_back("the right button");
        std::string keys = names.front();
        // The last name is joined with "or", the others with commas: "Q, X or the right button".
        for (std::size_t i = 1; i < names.size(); ++i) keys += (i + 1 == names.size() ? " or " : ", ") + names[i];
        const std::string what =
            row.slot < 4 ? "ability " + std::to_string(row.slot + 1) : "the hero's other action (the bomb)";
        if (!text.empty()) text += ' ';
        text.append(keys).append(" casts ").append(what).append(1, '.');
    }
    return text;
}

void KeyboardMouseInput::ReadInput() {
    // Both steps run before their results are combined; calling them inside the `||` would skip
    // movement while firing. `inUse_` has to be set before `ModuleStep`, which reads it through
    // `inUse`.
    const bool firing = FiringStep();
    const bool moving = MovementStep();
    inUse_ = firing || moving;
    ModuleStep();
}

namespace {

std::uint64_t TicksPolled() {
    const SimInputPoller* poller = SimInputPoller::Instance();
    return poller != nullptr ? poller->Polls() : 0;
}

} // namespace

bool KeyboardMouseInput::FiringStep() {
    if (LocalPlayerQueries::LocalCharacter() == nullptr) {
        // A tap is forgotten with the hero, so it can't cast for the next one.
        tappedSlot_.reset();
        return false;
    }
    const engine::Input& input = GetWorld().GetInput();
    const std::uint64_t polls = TicksPolled();
    // A tap recorded at count 10 is repeated each frame while the count stays 10 and dropped once
    // it reads 11. This comes before the key checks, so a new press in the same frame can be
    // recorded.
    if (tappedSlot_ && polls > tappedAtPoll_) tappedSlot_.reset();
    for (const SlotKeys& row : Table) {
        const bool pressedNow = input.GetKeyDown(row.keys[0]) || input.GetKeyDown(row.keys[1]) ||
                                (row.rightButton && input.GetMouseButtonDown(engine::MouseButton::Right));
        if (pressedNow && !tappedSlot_) {
            tappedSlot_ = row.slot;
            tappedAtPoll_ = polls;
        }
        const bool held = input.GetKey(row.keys[0]) || input.GetKey(row.keys[1]) ||
                          (row.rightButton && input.GetMouseButton(engine::MouseButton::Right));
        if (!held) continue;
        Cast(row.slot);
        return true;
    }
    // Reached only when no key is held: the key was let go before a tick could take the press.
    if (tappedSlot_) {
        Cast(*tappedSlot_);
        return true;
    }
    localInputState.castState = CastState::None;
    return false;
}

void KeyboardMouseInput::Cast(int slot) {
    localInputState.skill = slot;
    localInputState.castState = CastState::Cast;
    // Slots without aim data give an empty optional, which equals no cast type, so they skip this
    // branch.
    if (LocalAbilityCastDirection(slot) == CastDirectionType::DirectionAndMagnitude) {
        localInputState.fireMagnitude_normalized = LocalAbilityTapMagnitude(slot);
        engine::Logger::Warn("Aiming the length of " + AbilityName(slot) + " is not supported with keyboard and mouse");
    }
}

bool KeyboardMouseInput::MovementStep() {
    if (LocalPlayerQueries::LocalCharacter() == nullptr) return false;
    // Cleared before the checks below, so letting go of the button stops the hero.
    localInputState.moveDirection_WorldCoordinates = {0, 0};
    const engine::Input& input = GetWorld().GetInput();
    engine::SceneCamera* camera = engine::SceneCamera::Main(GetWorld());
    engine::Object* hero = LocalPlayerQueries::LocalPlayerViewObject();
    if (input.IsPhone() || !input.GetMouseButton(engine::MouseButton::Left) || camera == nullptr || hero == nullptr)
        return false;
    const glm::vec2 screen = GetWorld().ScreenSize();
    const glm::vec2 mouse = input.MousePosition();
    // The mouse's y is flipped against the screen height: at height 1080, 200 becomes 880.
    const engine::Ray ray = camera->ScreenToWorldRay({mouse.x, screen.y - mouse.y}, screen);
    const std::optional<glm::vec3> hit = ray.IntersectPlane({0, 0, 0}, {0, 1, 0});
    if (!hit) return false;
    const glm::vec3 ground = *hit - hero->Position();
    glm::vec2 move{ground.x, ground.z};
    // Only longer vectors are shortened: (3, 4) becomes (0.6, 0.8), while (0.3, 0.4) stays and
    // gives a slower walk close to the hero.
    if (glm::length(move) > 1) move = glm::normalize(move);
    localInputState.moveDirection_WorldCoordinates = move;
    // The factor turns degrees into radians; walking along +x gives -90 degrees, about -1.57.
    localInputState.rotationFromZ = SignedAngleDegrees({0, 1}, move) * 0.017453292f;
    return true;
}

} // namespace client
