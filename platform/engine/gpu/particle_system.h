#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace engine {

/// How the particles of one system are born and how they change over their life.
struct ParticleSettings {
    float lifetimeMin = 0.5f;         ///< Seconds.
    float lifetimeMax = 1.0f;         ///< Seconds.
    glm::vec3 velocityMin{-1, 1, -1}; ///< Metres a second, drawn per axis between min and max.
    glm::vec3 velocityMax{1, 3, 1};
    glm::vec3 acceleration{0, -4, 0}; ///< Metres a second squared (gravity, wind).
    float drag = 0;                   ///< Fraction of velocity lost a second, 0 to 1 and more.
    float sizeStart = 0.25f;          ///< Metres across at birth.
    float sizeEnd = 0.0f;             ///< Metres across at death; linear in between.
    glm::vec4 colourStart{1, 1, 1, 1};
    glm::vec4 colourEnd{1, 1, 1, 0};
    std::size_t capacity = 512; ///< Births beyond it are dropped.
};

struct Particle {
    glm::vec3 position{};
    glm::vec3 velocity{};
    float age = 0;      ///< Seconds.
    float lifetime = 1; ///< Seconds.
};

/// A CPU particle system: sparks, dust, smoke puffs. It simulates on the frame clock it is given and the
/// renderer draws it as billboards in one call. Randomness comes from the seed, so a replay looks the same.
class ParticleSystem {
public:
    ParticleSystem(const ParticleSettings& settings, std::uint32_t seed);

    /// Births `count` particles at `position`, scattered within `radius` metres.
    void Emit(int count, const glm::vec3& position, float radius = 0);
    /// Advances every particle by `seconds` and removes those past their lifetime.
    void Update(float seconds);
    void Clear() { particles_.clear(); }

    std::span<const Particle> Particles() const { return particles_; }
    glm::vec4 ColourOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;
    const ParticleSettings& Settings() const { return settings_; }

private:
    float Between(float low, float high);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::mt19937 random_;
};

} // namespace engine
