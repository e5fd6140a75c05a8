/*
 * Simulates particles in a vector that Emit fills up to the capacity and Update ages, moves and
 * prunes. ColourOf and SizeOf derive the look from age over lifetime, so nothing but motion and
 * age is stored. Random values come from the one seeded generator, so the order of the draws is
 * part of the result.
 */
#include "platform/engine/gpu/particle_system.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

ParticleSystem::ParticleSystem(const ParticleSettings& settings, std::uint32_t seed)
    : settings_(settings), random_(seed) {
    particles_.reserve(settings.capacity);
}

float ParticleSystem::Between(float low, float high) {
    // Keeps the top 24 of 32 bits, which a float holds exactly, so the result stays in [0, 1) and
    // cannot round up to 1.
    const float unit = static_cast<float>(random_() >> 8) / static_cast<float>(1u << 24);
    return low + (high - low) * unit;
}

void ParticleSystem::Emit(int count, const glm::vec3& position, float radius) {
    for (int i = 0; i < count && particles_.size() < settings_.capacity; ++i) {
        Particle particle;
        // The square root spreads births evenly over the disc's area: a draw of 0.25 lands at half
        // the radius, inside which a quarter of the area lies.
        const float angle = Between(0, glm::two_pi<float>()), distance = radius * std::sqrt(Between(0, 1));
        particle.position = position + glm::vec3{std::cos(angle) * distance, 0, std::sin(angle) * distance};
        particle.velocity = {Between(settings_.velocityMin.x, settings_.velocityMax.x),
                             Between(settings_.velocityMin.y, settings_.velocityMax.y),
                             Between(settings_.velocityMin.z, settings_.velocityMax.z)};
        // The floor keeps the later division of age by lifetime away from zero.
        particle.lifetime = std::max(Between(settings_.lifetimeMin, settings_.lifetimeMax), 1e-3f);
        particles_.push_back(particle);
    }
}

void ParticleSystem::Update(float seconds) {
    // Clamped so that a long step stops a particle rather than reversing it: drag 2 over 0.75 s
    // would give -0.5.
    const float keep = std::max(0.0f, 1 - settings_.drag * seconds);
    for (Particle& particle : particles_) {
        // Velocity changes before position, so the step already moves with the new speed.
        particle.velocity = (particle.velocity + settings_.acceleration * seconds) * keep;
        particle.position += particle.velocity * seconds;
        particle.age += seconds;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

glm::vec4 ParticleSystem::ColourOf(const Particle& particle) const {
    // At age 0.25 of a 0.5 s life the mix is 0.5, so the default colours give alpha 0.5.
    return glm::mix(settings_.colourStart, settings_.colourEnd,
                    std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    return glm::mix(settings_.sizeStart, settings_.sizeEnd, std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f));
}

} // namespace engine
