#pragma once

#include "platform/engine/gpu/camera.h"
#include "platform/engine/gpu/gl.h"
#include "platform/engine/gpu/lighting.h"
#include "platform/engine/gpu/material.h"
#include "platform/engine/gpu/mesh.h"
#include "platform/engine/gpu/particle_system.h"
#include "platform/engine/gpu/shader.h"
#include "platform/engine/gpu/toon_shader_manager.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

enum class ParticleBlend : std::uint8_t { Alpha, Additive };

/// Draws one 3D view a frame. Between `Begin` and `End` callers submit meshes, blob shadows, lines and
/// particles in any order; `End` draws them in the order that looks right: opaque meshes, their outlines, blob
/// shadows, lines, transparent meshes farthest first, then particles. Nothing is kept from one frame to the
/// next, and submitted meshes must live until `End`. Needs a current GL context; draws into whatever target
/// is bound.
class Renderer {
public:
    static constexpr std::size_t ShadingCount = 3;

    /// Compiles the effect program and the toon program; throws std::runtime_error when the GL rejects them.
    /// The program of any other shading is compiled when first drawn, or ahead by `WarmUp`.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Fills the bound target with `colour` (straight alpha) and clears its depth.
    static void Clear(const glm::vec4& colour);

    /// Compiles the programs of `variants` now, so that their first draw does not stall a frame; throws
    /// std::runtime_error like the constructor.
    void WarmUp(std::span<const Shading> variants);
    [[nodiscard]] bool IsCompiled(Shading shading) const;
    /// The toon settings for the frames from the next `Begin` on.
    void SetToon(const ToonShaderManager& toon);

    /// Starts a frame seen through `camera` on a viewport of `viewportSize` pixels.
    void Begin(const Camera& camera, const Lighting& lighting, glm::ivec2 viewportSize);
    void Draw(const Mesh& mesh, const glm::mat4& model, const Material& material,
              const DrawProperties& properties = {});
    /// A soft dark disc of `radius` metres lying flat (facing +y) at `groundPoint`; `opacity` at its centre.
    void DrawBlobShadow(const glm::vec3& groundPoint, float radius, float opacity = 0.35f);
    /// A band `width` metres wide from `from` to `to` with soft edges. It lies in the plane with `planeNormal`
    /// when given (an aim indicator on the ground), otherwise it turns to face the camera.
    void DrawLine(const glm::vec3& from, const glm::vec3& to, float width, const glm::vec4& colour,
                  std::optional<glm::vec3> planeNormal = std::nullopt);
    /// A band through `points` with mitred joins, like `DrawLine`; `closed` joins the last point to the first
    /// (a ring around an area of effect). Fewer than two distinct points draw nothing.
    void DrawPolyline(std::span<const glm::vec3> points, float width, const glm::vec4& colour,
                      std::optional<glm::vec3> planeNormal = std::nullopt, bool closed = false);
    /// The live particles of `system` as camera-facing soft discs, or as `texture` when given.
    void DrawParticles(const ParticleSystem& system, ParticleBlend blend = ParticleBlend::Alpha,
                       std::shared_ptr<const Texture> texture = nullptr);
    /// Draws everything submitted since `Begin`.
    void End();

private:
    struct Item;
    struct EffectVertex;
    struct EffectBatch;

    Shader& Surface(Shading shading);
    Shader& UseSurface(Shading shading);
    float OutlineWidthOf(const Item& item) const;
    void DrawItem(const Item& item, bool outline);
    void SetFrameUniforms(Shader& shader) const;
    void DrawEffects(const std::vector<EffectVertex>& vertices, int mode, const Texture* texture);
    void AddBillboard(std::vector<EffectVertex>& vertices, const glm::vec3& centre, float size,
                      const glm::vec4& colour);

    std::array<std::unique_ptr<Shader>, ShadingCount> surfaces_;
    std::array<bool, ShadingCount> framed_{}; ///< Whether a program has this frame's uniforms.
    Shader* current_ = nullptr;
    Shader effects_;
    Texture white_;
    GlVertexArray effectArray_;
    GlBuffer effectBuffer_;
    Camera camera_ = Camera::Perspective(40);
    Lighting lighting_;
    ToonShaderManager toon_;
    glm::ivec2 viewport_{1, 1};
    glm::mat4 viewProjection_{1};
    std::vector<Item> items_;
    std::size_t itemCount_ = 0; ///< Items of this frame, the first of `items_`.
    std::vector<std::size_t> opaqueOrder_;
    std::vector<std::size_t> transparentOrder_;
    std::vector<EffectVertex> shadows_;
    std::vector<EffectVertex> lines_;
    std::vector<EffectBatch> particles_;
    bool inFrame_ = false;
};

} // namespace engine
