/*
 * Collects a frame's meshes, shadows, lines and particles between Begin and End, and issues their
 * GL draws only in End. Meshes become items drawn with a surface program per shading; the rest
 * becomes world-space triangles that share one effects program and one streamed buffer. End draws
 * opaque items, their outlines, shadows, lines, transparent items and then particles, since
 * blending depends on what is already there. Fragment colours are written premultiplied
 * throughout. The flag `inFrame_` guards the order of calls, and `current_` and `framed_` save
 * repeated program and uniform changes.
 */
#include "platform/engine/gpu/renderer.h"

#include "platform/engine/gpu/frame_stats.h"
#include "platform/kit/log.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Has no #version line because Variant puts one in front. The outline is pushed out in world
// space, so its width stays in metres whatever the model's scale. The depth offset is multiplied
// by w to survive the perspective divide: 0.001 shifts the normalised depth by 0.001 at any
// distance. `vLocal` stays untransformed so that the spawn bands follow the mesh.
constexpr const char* SurfaceVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec3 aOutlineNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform float uOutlineWidth;
uniform float uDepthOffset;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vNormal;
out vec4 vColour;
out vec2 vUv;
void main() {
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    if (uOutlineWidth > 0.0) world += normalize(uNormalMatrix * aOutlineNormal) * uOutlineWidth;
    vWorld = world;
    vNormal = uNormalMatrix * aNormal;
    vColour = aColour;
    vUv = aUv;
    vLocal = aPosition;
    gl_Position = uViewProjection * vec4(world, 1.0);
    gl_Position.z += uDepthOffset * gl_Position.w;
}
)";

// Compiled once for each shading, with SHADING defined to its number (0 toon, 1 unlit, 2 spawn wall).
// Colours are computed with straight alpha and written premultiplied; every pass blends with (1, 1 - alpha).
constexpr const char* SurfaceFragmentSource = R"(
precision highp float;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;
uniform bool uOutlinePass;
uniform vec4 uColour;
uniform vec4 uOutlineColour;
uniform sampler2D uTexture;
uniform float uAlpha;
uniform float uFlash;
uniform vec3 uFlashColour;
uniform float uRim;
uniform float uDiffuseModifier;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uRimColour;
#if SHADING == 2
uniform float timeSinceShaderStart;
#else
uniform vec4 _DiffuseChx;
#endif
#if SHADING != 0
uniform vec4 runtimeTint;
#endif
out vec4 fragColour;
void main() {
    vec4 texel = texture(uTexture, vUv);
    vec3 texColour = texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
    vec4 base = uColour * vColour * vec4(texColour, texel.a);
#if SHADING != 2
    base *= _DiffuseChx;
#endif
#if SHADING == 1
    base *= runtimeTint;
#endif
    vec3 colour = base.rgb;
    if (uOutlinePass) {
        colour = uOutlineColour.rgb;
        base.a = uOutlineColour.a;
    } else {
#if SHADING == 0
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float facing = dot(n, -uSunDirection);
        float lit = smoothstep(0.0, 0.05, facing);
        float high = smoothstep(0.62, 0.67, facing);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        vec3 light = ambient + uSunColour * (lit * 0.8 + high * 0.2);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float rim = smoothstep(0.58, 0.66, 1.0 - max(dot(n, toEye), 0.0)) * uRim * (0.4 + 0.6 * lit);
        colour = (colour * light + uRimColour * rim * (0.35 + 0.65 * colour)) * uDiffuseModifier;
#elif SHADING == 2
        if (timeSinceShaderStart < 0.0) discard;
        // Bands of light rise through the wall and thin out towards its top; its edges glow brighter.
        float band = fract(vLocal.y * 1.4 - timeSinceShaderStart * 1.6);
        float glow = smoothstep(0.0, 0.12, band) * (1.0 - smoothstep(0.35, 0.8, band));
        float top = 1.0 - smoothstep(0.15, 2.4, vLocal.y);
        vec3 n = normalize(vNormal);
        float edge = 1.0 - abs(dot(n, normalize(uCameraPosition - vWorld)));
        colour = mix(colour * runtimeTint.rgb, vec3(1.0), glow * 0.45);
        base.a *= runtimeTint.a * top * (0.3 + 0.7 * glow) * (0.55 + 0.45 * edge);
#endif
    }
    colour = mix(colour, uFlashColour, uFlash);
    float alpha = base.a * uAlpha;
    fragColour = vec4(colour * alpha, alpha);
}
)";

// Compiled as it stands, so it carries its own #version. Positions arrive in world space and need
// no model matrix.
constexpr const char* EffectVertexSource = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Modes: 0 a line (uv.y runs -1..1 across it), 1 a soft disc, 2 a texture, 3 a blob shadow.
constexpr const char* EffectFragmentSource = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
uniform int uMode;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    float alpha = vColour.a;
    vec3 colour = vColour.rgb;
    if (uMode == 0) {
        float edge = fwidth(vUv.y) * 1.5;
        alpha *= 1.0 - smoothstep(1.0 - edge, 1.0, abs(vUv.y));
    } else if (uMode == 1) {
        float r = length(vUv * 2.0 - 1.0);
        alpha *= 1.0 - smoothstep(0.55, 1.0, r);
    } else if (uMode == 2) {
        vec4 texel = texture(uTexture, vUv);
        fragColour = texel * vec4(vColour.rgb * vColour.a, vColour.a);
        return;
    } else {
        float r = length(vUv * 2.0 - 1.0);
        alpha *= 1.0 - smoothstep(0.3, 1.0, r);
    }
    fragColour = vec4(colour * alpha, alpha);
}
)";

// Bound where there is no texture: sampling white multiplies by one, so the shaders need no branch
// for untextured draws.
Image WhitePixel() {
    return Image(1, 1, {255, 255, 255, 255});
}

// Indexed by the value of Shading, so the order must follow the enum.
constexpr std::array<std::string_view, Renderer::ShadingCount> ShadingNames = {"toon", "unlit", "spawn"};

// GLSL ES wants #version on the first line, so the define comes after it and before the shared
// source. Shading::Spawn, for example, yields SHADING 2.
std::string Variant(const char* source, Shading shading) {
    return "#version 300 es\n#define SHADING " + std::to_string(static_cast<int>(shading)) + "\n" + source;
}

/// Sets a program's input from the draw, else its material, else the program's default.
void SetInput(Shader& shader, std::string_view name, glm::vec4 fallback, MaterialInputKind kind,
              const MaterialInputs& draw, const MaterialInputs& material) {
    const MaterialInput* input = MaterialInputs::Lookup(name, draw, material);
    // The kind is checked after the lookup, so a draw's input of the wrong kind yields the
    // fallback, not the material's value.
    const glm::vec4 value = input != nullptr && input->kind == kind ? input->value : fallback;
    if (kind == MaterialInputKind::Float) {
        shader.Set(name, value.x);
    } else {
        shader.Set(name, value);
    }
}

} // namespace

// One submitted mesh draw. Material and properties are copied, but the mesh is only pointed to, so
// it must stay alive and in place until End.
struct Renderer::Item {
    const Mesh* mesh = nullptr;
    glm::mat4 model{1};
    Material material;
    DrawProperties properties;
    float depth = 0;       ///< Distance along the view, for sorting the transparent ones.
    bool governed = false; ///< Whether the toon settings apply.
    bool transparent = false;
};

// Interleaved layout read by attributes 0 to 2 of the effects program; the constructor's offsets
// come from it. The colour has straight alpha.
struct Renderer::EffectVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 colour;
};

// One DrawParticles call. Batches stay separate because each can need its own blending and
// texture, and the shared pointer keeps that texture alive until the batch is drawn.
struct Renderer::EffectBatch {
    std::vector<EffectVertex> vertices;
    ParticleBlend blend;
    std::shared_ptr<const Texture> texture;
};

// Compiles the toon program at once and leaves the other shadings to their first use. The vertex
// array remembers the buffer's name and layout, so DrawEffects can refill the buffer at any size
// without setting the attributes again.
Renderer::Renderer() : effects_("effects", EffectVertexSource, EffectFragmentSource), white_(WhitePixel()) {
    Surface(Shading::Toon);
    effectArray_ = NewGlVertexArray();
    effectBuffer_ = NewGlBuffer();
    glBindVertexArray(effectArray_.Get());
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_.Get());
    FloatAttribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
    FloatAttribute(1, 2, sizeof(EffectVertex), offsetof(EffectVertex, uv));
    FloatAttribute(2, 4, sizeof(EffectVertex), offsetof(EffectVertex, colour));
    glBindVertexArray(0);
    ThrowOnGlError("creating the renderer");
}

// Defaulted here, where the nested structs are complete, because destroying containers of them
// needs their full definitions.
Renderer::~Renderer() = default;

// Compiles a shading's program on first request and returns the same one afterwards. If compiling
// throws, the slot stays empty and a later call tries again.
Shader& Renderer::Surface(Shading shading) {
    const auto index = static_cast<std::size_t>(shading);
    if (index >= surfaces_.size()) throw std::invalid_argument("Unknown shading " + std::to_string(index));
    std::unique_ptr<Shader>& program = surfaces_[index];
    if (!program) {
        const std::string name = std::string("surface ") + std::string(ShadingNames[index]);
        program = std::make_unique<Shader>(name, Variant(SurfaceVertexSource, shading),
                                           Variant(SurfaceFragmentSource, shading));
    }
    return *program;
}

// Compiling ahead of time spares the first draw of a shading the delay; shadings already compiled
// are simply found again.
void Renderer::WarmUp(std::span<const Shading> variants) {
    for (const Shading shading : variants) Surface(shading);
    ThrowOnGlError("warming up the shaders");
}

// Only looks, without compiling, and answers false for an unknown value where Surface throws.
bool Renderer::IsCompiled(Shading shading) const {
    const auto index = static_cast<std::size_t>(shading);
    return index < surfaces_.size() && surfaces_[index] != nullptr;
}

// Draw reads these settings to choose an item's pass, and End reads them again for offsets, widths
// and opacity. Changing them between the two would mix old and new values in one frame.
void Renderer::SetToon(const ToonShaderManager& toon) {
    toon_ = toon;
}

void Renderer::Clear(const glm::vec4& colour) {
    // glClear obeys the scissor box and the depth mask, so leftovers of either would leave parts
    // uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Premultiplied like the shaders' output: (1, 0.5, 0) at alpha 0.5 clears to (0.5, 0.25, 0,
    // 0.5).
    glClearColor(colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, colour.a);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Both checks come before any state changes, so a refused viewport does not leave a frame open.
// The camera and lighting set here serve the whole frame.
void Renderer::Begin(const Camera& camera, const Lighting& lighting, glm::ivec2 viewportSize) {
    if (inFrame_) throw std::logic_error("Renderer::Begin called twice without End");
    if (viewportSize.x <= 0 || viewportSize.y <= 0) throw std::invalid_argument("Renderer viewport must not be empty");
    inFrame_ = true;
    camera_ = camera;
    lighting_ = lighting;
    viewport_ = viewportSize;
    viewProjection_ = camera.ViewProjection(viewportSize);
    framed_.fill(false);
    // Other code may have bound its own program since the last frame, so the first item must bind
    // again.
    current_ = nullptr;
    itemCount_ = 0;
    shadows_.clear();
    lines_.clear();
    particles_.clear();
}

void Renderer::Draw(const Mesh& mesh, const glm::mat4& model, const Material& material,
                    const DrawProperties& properties) {
    if (!inFrame_) throw std::logic_error("Renderer::Draw outside Begin and End");
    const glm::vec3 origin(model[3]);
    // The items of earlier frames are kept and assigned over, so that copying a material's inputs reuses their
    // storage instead of allocating for every draw.
    if (itemCount_ == items_.size()) items_.emplace_back();
    Item& item = items_[itemCount_++];
    item.mesh = &mesh;
    item.model = model;
    item.material = material;
    item.properties = properties;
    // Measured to the model's origin, not its nearest point: five metres straight ahead gives 5,
    // and behind the camera is negative.
    item.depth = glm::dot(origin - camera_.Position(), camera_.Forward());
    item.governed = toon_.Governs(material.shading);
    // The pass is fixed here at submission. A fade or a toon opacity below 1 needs blending even
    // when the material is opaque.
    item.transparent = material.transparent || properties.alpha < 1 || material.shading == Shading::Spawn ||
                       (item.governed && toon_.DiffuseOpacity() < 1);
}

void Renderer::DrawBlobShadow(const glm::vec3& groundPoint, float radius, float opacity) {
    const glm::vec4 colour(lighting_.shadowColour, opacity);
    // Raised a centimetre so that the shadow does not flicker against the ground at the same
    // depth. The quad is horizontal and does not follow slopes.
    const glm::vec3 at = groundPoint + glm::vec3(0, 0.01f, 0);
    const glm::vec3 corners[] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    const glm::vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const int i : {0, 1, 2, 0, 2, 3}) shadows_.push_back({at + corners[i] * radius, uvs[i], colour});
}

void Renderer::DrawLine(const glm::vec3& from, const glm::vec3& to, float width, const glm::vec4& colour,
                        std::optional<glm::vec3> planeNormal) {
    const glm::vec3 points[] = {from, to};
    DrawPolyline(points, width, colour, planeNormal);
}

// Turns the points into a band of quads, two triangles per segment, with neighbours sharing mitred
// edges so that corners neither gap nor overlap on the outside. Without a plane normal the band
// turns towards the camera.
void Renderer::DrawPolyline(std::span<const glm::vec3> input, float width, const glm::vec4& colour,
                            std::optional<glm::vec3> planeNormal, bool closed) {
    std::vector<glm::vec3> points;
    // Repeated points are dropped because a segment without length has no direction.
    for (const glm::vec3& point : input)
        if (points.empty() || glm::distance(points.back(), point) > 1e-6f) points.push_back(point);
    // A closed line may repeat its first point at the end; the wrap-around below already joins
    // them.
    if (closed && points.size() > 2 && glm::distance(points.front(), points.back()) <= 1e-6f) points.pop_back();
    if (points.size() < 2) return;
    const std::size_t count = points.size();
    const auto side = [&](std::size_t from, std::size_t to) {
        // Without a plane, each segment faces the camera as seen from its own midpoint.
        const glm::vec3 facing = planeNormal ? *planeNormal : camera_.Position() - (points[from] + points[to]) * 0.5f;
        const glm::vec3 across = glm::cross(points[to] - points[from], facing);
        // A segment pointing along the facing direction has no sideways direction, so it yields
        // zero instead of dividing by zero.
        return glm::dot(across, across) > 1e-12f ? glm::normalize(across) : glm::vec3(0);
    };
    // Each point's offset to the band's edge: the mean of its two segments' sides, lengthened to keep the width.
    std::vector<glm::vec3> offsets(count);
    for (std::size_t i = 0; i < count; ++i) {
        const bool hasBefore = closed || i > 0, hasAfter = closed || i + 1 < count;
        // The ends of an open line borrow their only segment; a closed one wraps, so point 0 looks
        // back to the last point.
        const glm::vec3 before = hasBefore ? side((i + count - 1) % count, i) : side(i, i + 1);
        const glm::vec3 after = hasAfter ? side(i, (i + 1) % count) : before;
        glm::vec3 mitre = before + after;
        // In a hairpin turn the two sides cancel, so the outgoing one is used alone.
        if (glm::dot(mitre, mitre) < 1e-12f) mitre = after;
        mitre = glm::normalize(mitre);
        // For a right-angled corner the dot is 0.707, so a 0.2 m line gets an offset of 0.1 /
        // 0.707 = 0.141 m. The floor of 0.3 limits spikes at sharp corners to 3.3 half-widths.
        offsets[i] = mitre * (width / 2 / std::max(glm::dot(mitre, after), 0.3f));
    }
    // Four points make three segments when open and four when closed, the last leading back to the
    // first.
    const std::size_t segments = closed ? count : count - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::size_t a = s, b = (s + 1) % count;
        const glm::vec3 corners[] = {points[a] - offsets[a], points[b] - offsets[b], points[b] + offsets[b],
                                     points[a] + offsets[a]};
        // The second coordinate runs from -1 to 1 across the band, which the shader uses to smooth
        // both edges.
        const glm::vec2 uvs[] = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
        for (const int i : {0, 1, 2, 0, 2, 3}) lines_.push_back({corners[i], uvs[i], colour});
    }
}

void Renderer::AddBillboard(std::vector<EffectVertex>& vertices, const glm::vec3& centre, float size,
                            const glm::vec4& colour) {
    const glm::mat4 view = camera_.View();
    // The rows of the view's rotation are the camera's axes in world space, and glm indexes by
    // column first. Half the size goes to each side of the centre.
    const glm::vec3 right = glm::vec3(view[0][0], view[1][0], view[2][0]) * (size / 2);
    const glm::vec3 up = glm::vec3(view[0][1], view[1][1], view[2][1]) * (size / 2);
    const glm::vec3 corners[] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
    const glm::vec2 uvs[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const int i : {0, 1, 2, 0, 2, 3}) vertices.push_back({corners[i], uvs[i], colour});
}

// Builds the vertices immediately, so the system may be updated or destroyed after the call. Each
// particle takes six vertices: 512 of them make 3072.
void Renderer::DrawParticles(const ParticleSystem& system, ParticleBlend blend,
                             std::shared_ptr<const Texture> texture) {
    if (system.Particles().empty()) return;
    EffectBatch batch{{}, blend, std::move(texture)};
    batch.vertices.reserve(system.Particles().size() * 6);
    for (const Particle& particle : system.Particles())
        AddBillboard(batch.vertices, particle.position, system.SizeOf(particle), system.ColourOf(particle));
    particles_.push_back(std::move(batch));
}

void Renderer::SetFrameUniforms(Shader& shader) const {
    shader.Set("uViewProjection", viewProjection_);
    shader.Set("uCameraPosition", camera_.Position());
    // The shader compares dot products with fixed thresholds, which only fits a direction of
    // length 1.
    shader.Set("uSunDirection", glm::normalize(lighting_.sunDirection));
    shader.Set("uSunColour", lighting_.sunColour);
    shader.Set("uSkyAmbient", lighting_.skyAmbient);
    shader.Set("uGroundAmbient", lighting_.groundAmbient);
    shader.Set("uRimColour", lighting_.rimColour);
    shader.Set("uTexture", 0);
}

// Binds the program only when it differs from the last one. Uniforms stay with their program, so
// the frame's values are set once per program and frame, right after it is first bound.
Shader& Renderer::UseSurface(Shading shading) {
    Shader& shader = Surface(shading);
    if (current_ != &shader) {
        shader.Use();
        current_ = &shader;
    }
    const auto index = static_cast<std::size_t>(shading);
    if (!framed_[index]) {
        SetFrameUniforms(shader);
        framed_[index] = true;
    }
    return shader;
}

float Renderer::OutlineWidthOf(const Item& item) const {
    const float width = item.material.outlineWidth;
    // Zero means no outline pass, and a negative width counts as zero.
    if (!item.governed) return width > 0 ? width : 0.0f;
    return toon_.OutlineWidth(width, camera_.Kind() == Projection::Orthographic);
}

// Sets all per-draw uniforms anew for one mesh, as its solid surface or its outline hull, because
// the values of the previous item remain in the program.
void Renderer::DrawItem(const Item& item, bool outline) {
    const Material& material = item.material;
    Shader& surface = UseSurface(material.shading);
    const bool orthographic = camera_.Kind() == Projection::Orthographic;
    float depthOffset = 0;
    float opacity = 1;
    glm::vec4 outlineColour = material.outlineColour;
    if (item.governed) {
        // Each projection has its own pair of offsets, one for the surface and one for the
        // outline.
        depthOffset = orthographic ? (outline ? toon_.orthographicOutlineZOffset : toon_.orthographicDiffuseZOffset)
                                   : (outline ? toon_.perspectiveOutlineZOffset : toon_.perspectiveDiffuseZOffset);
        opacity = outline ? toon_.OutlineOpacity() : toon_.DiffuseOpacity();
        outlineColour *= toon_.outlineColor;
    }
    surface.Set("uModel", item.model);
    surface.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
    surface.Set("uOutlineWidth", outline ? OutlineWidthOf(item) : 0.0f);
    // An infinite or NaN offset would spoil every vertex's depth, so it counts as none.
    surface.Set("uDepthOffset", std::isfinite(depthOffset) ? depthOffset : 0.0f);
    surface.Set("uOutlinePass", outline ? 1 : 0);
    surface.Set("uColour", material.colour * item.properties.tint);
    surface.Set("uOutlineColour", outlineColour);
    // Alpha 0.5 under a toon opacity of 0.8 gives 0.4.
    surface.Set("uAlpha", std::clamp(item.properties.alpha, 0.0f, 1.0f) * opacity);
    // The outline takes half the flash, so even at full flash it stays halfway between its own
    // colour and the flash.
    surface.Set("uFlash", std::clamp(item.properties.flash, 0.0f, 1.0f) * (outline ? 0.5f : 1.0f));
    surface.Set("uFlashColour", item.properties.flashColour);
    surface.Set("uRim", material.rim);
    surface.Set("uDiffuseModifier",
                item.governed && std::isfinite(toon_.diffuseModifier) ? toon_.diffuseModifier : 1.0f);
    const MaterialInputs& draw = item.properties.inputs;
    if (material.shading == Shading::Spawn) {
        // With the default of -1 the shader discards the whole wall until a clock is supplied.
        SetInput(surface, inputs::ShaderTime, glm::vec4(-1), MaterialInputKind::Float, draw, material.inputs);
    } else {
        SetInput(surface, inputs::DiffuseColour, glm::vec4(1), MaterialInputKind::Colour, draw, material.inputs);
    }
    // The toon program does not declare this uniform.
    if (material.shading != Shading::Toon)
        SetInput(surface, inputs::RuntimeTint, glm::vec4(1), MaterialInputKind::Colour, draw, material.inputs);
    (material.texture ? *material.texture : white_).Bind(0);
    // A mirroring transform turns the triangles' winding around.
    glFrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CW : GL_CCW);
    if (outline) {
        // Culling the front faces leaves the far side of the widened hull, which shows only as a
        // rim around the solid mesh drawn before it.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
    } else if (material.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    item.mesh->Draw();
}

// Streams the vertices and draws them in one call. The caller must have the effects program in use
// and the blending set.
void Renderer::DrawEffects(const std::vector<EffectVertex>& vertices, int mode, const Texture* texture) {
    if (vertices.empty()) return;
    effects_.Set("uMode", mode);
    (texture != nullptr ? *texture : white_).Bind(0);
    glBindVertexArray(effectArray_.Get());
    // A vertex array does not record the GL_ARRAY_BUFFER binding, so it is bound again before the
    // upload.
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    CountDrawCall(static_cast<std::int64_t>(vertices.size() / 3));
}

void Renderer::End() {
    if (!inFrame_) throw std::logic_error("Renderer::End without Begin");
    // Cleared before drawing, so an exception below does not block the next Begin.
    inFrame_ = false;
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Opaque draws grouped by program, each group in the order of submission.
    std::vector<std::size_t>& opaque = opaqueOrder_;
    opaque.clear();
    for (std::size_t i = 0; i < itemCount_; ++i)
        if (!items_[i].transparent) opaque.push_back(i);
    // std::sort does not keep the order of equal elements, so the index breaks ties.
    std::sort(opaque.begin(), opaque.end(), [&](std::size_t a, std::size_t b) {
        const Shading first = items_[a].material.shading, second = items_[b].material.shading;
        return first != second ? first < second : a < b;
    });
    for (const std::size_t index : opaque) DrawItem(items_[index], false);
    // Outlines follow all the solid surfaces, whose depth then hides the covered parts of the
    // hulls.
    for (const std::size_t index : opaque)
        if (OutlineWidthOf(items_[index]) > 0) DrawItem(items_[index], true);

    glEnable(GL_BLEND);
    // The shaders have already multiplied colour by alpha, so the source factor is one.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but do not write it, so they
    // cannot cut each other off.
    glDepthMask(GL_FALSE);
    // Shadow quads are wound facing down and lines may be seen from either side, so culling would
    // drop some.
    glDisable(GL_CULL_FACE);
    effects_.Use();
    // The effects program has replaced the surface one, and forgetting it makes UseSurface bind
    // again.
    current_ = nullptr;
    effects_.Set("uViewProjection", viewProjection_);
    effects_.Set("uTexture", 0);
    // Shadows go first so that lines lie over them.
    DrawEffects(shadows_, 3, nullptr);
    DrawEffects(lines_, 0, nullptr);

    // Farthest first; ties keep the order of submission.
    std::vector<std::size_t>& transparent = transparentOrder_;
    transparent.clear();
    for (std::size_t i = 0; i < itemCount_; ++i)
        if (items_[i].transparent) transparent.push_back(i);
    // Depth 8 is drawn before depth 3, so the nearer surface blends over the farther one.
    std::sort(transparent.begin(), transparent.end(), [&](std::size_t a, std::size_t b) {
        return items_[a].depth != items_[b].depth ? items_[a].depth > items_[b].depth : a < b;
    });
    if (!transparent.empty()) {
        for (const std::size_t index : transparent) DrawItem(items_[index], false);
        // Drawing items changed the program, so the particles need theirs back; its uniforms are
        // still set.
        effects_.Use();
        current_ = nullptr;
    }
    // Batches keep the order of submission and are not sorted by depth, nor are the particles
    // inside them.
    for (const EffectBatch& batch : particles_) {
        if (batch.blend == ParticleBlend::Additive) {
            // Adds light without darkening what lies behind, so overlapping sparks grow brighter.
            glBlendFunc(GL_ONE, GL_ONE);
        } else {
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        DrawEffects(batch.vertices, batch.texture ? 2 : 1, batch.texture.get());
    }
    // Puts back common state for whoever draws next, in particular depth writes, without which a
    // later depth clear has no effect.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Only the count is reset; the items keep their storage for the next frame.
    itemCount_ = 0;
    ThrowOnGlError("drawing the 3D view");
}

} // namespace engine
