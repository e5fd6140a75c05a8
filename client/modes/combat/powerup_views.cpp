/*
 * Drives small views from the simulation state of the object they belong to. The stack counter,
 * the pickup and the death circle ask the mode host which entity their view stands for, check its
 * type or body, and read the frame; if a link is missing they return and leave the view as it was.
 * The counter and the circle do this in each Update, the pickup just takes its owner's colour in
 * Start and then animates on its own clock. The collider sizing needs no entity, as it reads an
 * asset once.
 */
#include "client/modes/combat/powerup_views.h"

#include "client/modes/hud/objective_text.h"
#include "client/modes/rules/game_rules_data_asset.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/scene_drawing/particle_emitter.h"
#include "platform/engine/world.h"
#include "platform/kit/log.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/entity.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace client {

bool RunsInModes(const std::vector<std::string>& onlyInModes) {
    if (onlyInModes.empty()) return true;
    const sim::GameRulesData* rules = MatchReads::RulesTemplate();
    // With no rules loaded, a view limited to certain modes counts as not belonging, so its Start
    // destroys it.
    return rules != nullptr && std::find(onlyInModes.begin(), onlyInModes.end(), rules->Guid()) != onlyInModes.end();
}

void PowerupTopcanvasDisplay::Start() {
    if (!RunsInModes(onlyInModes)) GetWorld().Destroy(GetObject());
}

void PowerupTopcanvasDisplay::Update() {
    ModeHost* host = ModeHost::Get();
    sim::Frame* f = MatchReads::Frame();
    if (host == nullptr || f == nullptr || f->Entities() == nullptr) return;
    const sim::EntityRef entity = host->EntityOfView(GetObject());
    if (entity._type != sim::EntityTypes::Character) return;
    sim::Character* character = f->GetCharacter(static_cast<sim::EntityRefCharacter>(entity));
    if (character == nullptr) return;
    std::int32_t n = 0;
    for (int i = 0; i < sim::CharacterFields::EffectsSize; ++i) {
        const sim::Behavior& slot = character->Fields.Effects[i];
        if (slot.state._type != sim::EntityTypes::Behavior_PowerupStack) continue;
        const kit::Asset* template_ = sim::Assets().ById(slot.template_._id);
        // When a GUID is asked for, a slot whose asset can't be found is passed over; with an
        // empty powerupAsset the asset doesn't matter and the first stack wins.
        if (!powerupAsset.empty() && (template_ == nullptr || template_->Guid() != powerupAsset)) continue;
        if (auto* stack = f->GetBehavior_PowerupStack(static_cast<sim::EntityRefBehavior_PowerupStack>(slot.state))) {
            n = stack->Fields.stackSize;
            break;
        }
    }
    // With no matching stack n is still 0, so the objects are hidden and the text is set to zero
    // rather than keeping the last count.
    SetAllActive(hideWhenZero, n > 0);
    if (auto* text = count.Get()) text->text = countCache.Get(n);
}

void DamageBoostPowerup::Start() {
    ModeHost* host = ModeHost::Get();
    sim::Frame* f = MatchReads::Frame();
    GameRulesDataAsset* mode = MatchReads::RulesAsset();
    if (host == nullptr || f == nullptr || mode == nullptr || f->Entities() == nullptr) return;
    const sim::EntityRef entity = host->EntityOfView(GetObject());
    if (entity._type != sim::EntityTypes::Collectible) return;
    const sim::Collectible* pickup = f->GetCollectible(static_cast<sim::EntityRefCollectible>(entity));
    if (pickup == nullptr) return;
    // The colour follows the pickup's owner as it is at Start; Update changes the aura's alpha but
    // not its colour.
    const glm::vec4 color = mode->PlayerColor(pickup->Fields.Owner);
    if (auto* image = aura.Get()) image->colour = color;
    if (auto* ball = sphere.Get())
        if (auto* particles = ball->GetComponentInChildren<engine::ParticleEmitter>(true))
            particles->settings.colourStart = color;
}

void DamageBoostPowerup::Update() {
    timeElapsed += GetWorld().Clock().deltaTime;
    constexpr float tau = 2 * std::numbers::pi_v<float>;
    // The height is set outright, not added to the old one, so nothing accumulates. With range 3
    // and period 2 the object swings between -1.5 and 1.5, reaching 1.5 after 0.5 of time. A
    // period of 0 or less leaves the height alone and avoids the division.
    glm::vec3 position = GetObject().Position();
    if (sphereOscillationTime > 0)
        position.y = verticalRange * 0.5f * std::sin(timeElapsed * tau / sphereOscillationTime);
    GetObject().SetPosition(position);
    if (auraOscillationTime <= 0) return;
    // b climbs from 0 towards 1 and then jumps back, so the aura grows and fades, then restarts.
    // With the default values, halfway through the period b is 0.5, the scale 1.5 and the alpha
    // 0.875.
    const float b = std::fmod(timeElapsed, auraOscillationTime) / auraOscillationTime;
    if (auto* image = aura.Get()) {
        image->GetObject().local.scale = glm::vec3(auraScaleSpeed * b);
        image->colour.w = 1 - b * auraAlphaSpeed;
    }
}

std::pair<float, float> DeathCircleShader::MaskTransform(float radius) const {
    // The offset keeps the texture's centre in place under the scaling. With scale 1000, radius 49
    // and additionalRadius 1 the span is 100, s is 10 and the offset -4.5, so coordinate 0.5 maps
    // to 10 * 0.5 - 4.5 = 0.5. A span that is zero, negative or not finite gives scale 1 and
    // offset 0.
    const float span = (radius + additionalRadius) * 2;
    const float s = span > 0 && std::isfinite(span) ? scale / span : 1.0f;
    return {s, (s - 1) * -0.5f};
}

void DeathCircleShader::Start() {
    if (auto* quad = rendererReference.Get()) quad->local.scale = glm::vec3(scale);
}

void DeathCircleShader::Update() {
    ModeHost* host = ModeHost::Get();
    sim::Frame* f = MatchReads::Frame();
    if (host == nullptr || f == nullptr || f->Entities() == nullptr) return;
    sim::Entity* entity = f->GetEntity(host->EntityOfView(GetObject()));
    if (entity == nullptr) return;
    const kit::PhysicsBody2D* body = sim::Entity::GetDynamicBody(entity);
    if (body == nullptr || body->Shape != kit::ShapeType::Circle) return;
    // The ring drawn here is a circle of radius 1: scaling it across by half the mask's span shows the same edge,
    // at its authored height.
    const float across = scale / MaskTransform(body->Radius.AsFloat()).first * 0.5f;
    // With the defaults and radius 49 the result is 1000 / 10 * 0.5 = 50, the radius plus
    // additionalRadius. This replaces the scale from Start once a circular body is found.
    if (auto* ring = rendererReference.Get()) ring->local.scale = glm::vec3(across, 1, across);
}

void SizeToCircleColliderAsset::Start() {
    const auto* effect = sim::Assets().FindByGuid<sim::SpawnObject>(spawnObject);
    if (effect == nullptr) return;
    if (effect->collider.Type != kit::ShapeType::Circle)
        throw std::runtime_error(
            kit::Format("Unhandled {0}: {1}", "ShapeType", static_cast<std::int32_t>(effect->collider.Type)));
    // Multiplies in place, so a second run would compound: an authored scale of 2 with radius 1.5
    // becomes 3, then 4.5.
    GetObject().local.scale *= effect->collider.Radius.AsFloat();
}

} // namespace client
