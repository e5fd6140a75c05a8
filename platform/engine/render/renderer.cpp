/*
 * Collects the draws of one frame and sends them to OpenGL in `End`, so callers may submit in any
 * order across kinds. `Begin` stores the camera and lighting that later calls use to compute
 * depths, line sides, billboards and shadow colours. `End` then draws opaque meshes, their
 * outlines, shadows, lines, transparent meshes and particles, in that order. Meshes go through the
 * surface shader with one draw per item; everything else is built as world-space triangles on the
 * CPU and goes through the effects shader and one shared buffer.
 */
#include "platform/engine/render/renderer.h"

#include "platform/engine/render/frame_stats.h"
#include "platform/kit/log.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace engine {

namespace {

// The outline offset is added after the model transform, along a normalised direction, so its
// width is in world units however the mesh is scaled.
constexpr const char* surfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec3 aOutlineNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform float uOutlineWidth;
out vec3 vWorld;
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
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Colours are computed with straight alpha and written premultiplied; every pass blends with (1, 1 - alpha).
constexpr const char* surfaceFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;
uniform int uShading;
uniform bool uOutlinePass;
uniform vec4 uColour;
uniform vec4 uOutlineColour;
uniform sampler2D uTexture;
uniform float uAlpha;
uniform float uFlash;
uniform vec3 uFlashColour;
uniform float uRim;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uRimColour;
out vec4 fragColour;
void main() {
    vec4 texel = texture(uTexture, vUv);
    vec3 texColour = texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
    vec4 base = uColour * vColour * vec4(texColour, texel.a);
    vec3 colour = base.rgb;
    if (uOutlinePass) {
        colour = uOutlineColour.rgb;
        base.a = uOutlineColour.a;
    } else if (uShading == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float facing = dot(n, -uSunDirection);
        float lit = smoothstep(0.0, 0.05, facing);
        float high = smoothstep(0.62, 0.67, facing);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        vec3 light = ambient + uSunColour * (lit * 0.8 + high * 0.2);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float rim = smoothstep(0.58, 0.66, 1.0 - max(dot(n, toEye), 0.0)) * uRim * (0.4 + 0.6 * lit);
        colour = colour * light + uRimColour * rim * (0.35 + 0.65 * colour);
    }
    colour = mix(colour, uFlashColour, uFlash);
    float alpha = base.a * uAlpha;
    fragColour = vec4(colour * alpha, alpha);
}
)";

// There is no model matrix here, because effect vertices arrive in world space. The attribute
// locations must match those set up in the `Renderer` constructor.
constexpr const char* effectVertex = R"(#version 300 es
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
constexpr const char* effectFragment = R"(#version 300 es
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

// Bound when a draw has no texture: sampling white leaves the colour unchanged, so the shader
// needs no untextured variant.
Image WhitePixel() {
    return Image(1, 1, {255, 255, 255, 255});
}

} // namespace

// One submitted mesh. The mesh is held by plain pointer and must outlive `End`, while the material
// and properties are copies that the caller may change right after `Draw`.
struct Renderer::Item {
    const Mesh* mesh = nullptr;
    glm::mat4 model{1};
    Material material;
    DrawProperties properties;
    float depth = 0; ///< Distance along the view, for sorting the transparent ones.

    bool Transparent() const { return material.transparent || properties.alpha < 1; }
};

struct Renderer::EffectVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 colour;
};

// The particles of one `DrawParticles` call, already turned into triangles, so later changes to
// the system do not affect it. The shared pointer keeps the texture alive until it is drawn.
struct Renderer::EffectBatch {
    std::vector<EffectVertex> vertices;
    ParticleBlend blend;
    std::shared_ptr<const Texture> texture;
};

Renderer::Renderer()
    : surface_("surface", surfaceVertex, surfaceFragment), effects_("effects", effectVertex, effectFragment),
      white_(WhitePixel()) {
    effectArray_ = NewGlVertexArray();
    effectBuffer_ = NewGlBuffer();
    // The vertex array records the attribute layout together with the buffer bound at that moment.
    // The buffer must therefore be bound before the attributes are set; `DrawEffects` later only
    // refills it.
    glBindVertexArray(effectArray_.Get());
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_.Get());
    FloatAttribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
    FloatAttribute(1, 2, sizeof(EffectVertex), offsetof(EffectVertex, uv));
    FloatAttribute(2, 4, sizeof(EffectVertex), offsetof(EffectVertex, colour));
    glBindVertexArray(0);
    ThrowOnGlError("creating the renderer");
}

// Defaulted here, where the nested structs are complete, because destroying vectors of them needs
// their full definitions.
Renderer::~Renderer() = default;

void Renderer::Clear(const glm::vec4& colour) {
    // The scissor test and the depth mask both restrict `glClear`. Left over from earlier drawing,
    // they would leave parts of the picture or the depth buffer uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Premultiplied like the shaders' output, so a half-transparent red is stored as (0.5, 0, 0,
    // 0.5).
    glClearColor(colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, colour.a);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::Begin(const Camera& camera, const Lighting& lighting, glm::ivec2 viewportSize) {
    if (inFrame_) throw std::logic_error("Renderer::Begin called twice without End");
    if (viewportSize.x <= 0 || viewportSize.y <= 0) throw std::invalid_argument("Renderer viewport must not be empty");
    inFrame_ = true;
    camera_ = camera;
    lighting_ = lighting;
    viewport_ = viewportSize;
    viewProjection_ = camera.ViewProjection(viewportSize);
    items_.clear();
    shadows_.clear();
    lines_.clear();
    particles_.clear();
}

void Renderer::Draw(const Mesh& mesh, const glm::mat4& model, const Material& material,
                    const DrawProperties& properties) {
    if (!inFrame_) throw std::logic_error("Renderer::Draw outside Begin and End");
    const glm::vec3 origin(model[3]);
    // Depth is the distance of the model's origin along the view direction, not the straight
    // distance. With the camera at the origin looking along -z, a mesh at (3, 0, -10) has depth
    // 10.
    items_.push_back({&mesh, model, material, properties, glm::dot(origin - camera_.Position(), camera_.Forward())});
}

void Renderer::DrawBlobShadow(const glm::vec3& groundPoint, float radius, float opacity) {
    const glm::vec4 colour(lighting_.shadowColour, opacity);
    // Raised a centimetre so the shadow does not flicker against ground at the same height.
    const glm::vec3 at = groundPoint + glm::vec3(0, 0.01f, 0);
    const glm::vec3 corners[] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    const glm::vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles that share the diagonal from corner 0 to corner 2. The shader fades the disc
    // to nothing at `radius`, so the square's corners stay invisible.
    for (const int i : {0, 1, 2, 0, 2, 3}) shadows_.push_back({at + corners[i] * radius, uvs[i], colour});
}

void Renderer::DrawLine(const glm::vec3& from, const glm::vec3& to, float width, const glm::vec4& colour,
                        std::optional<glm::vec3> planeNormal) {
    const glm::vec3 points[] = {from, to};
    DrawPolyline(points, width, colour, planeNormal);
}

void Renderer::DrawPolyline(std::span<const glm::vec3> input, float width, const glm::vec4& colour,
                            std::optional<glm::vec3> planeNormal, bool closed) {
    std::vector<glm::vec3> points;
    // Repeated points are dropped because a segment without length has no direction to build a
    // side from.
    for (const glm::vec3& point : input)
        if (points.empty() || glm::distance(points.back(), point) > 1e-6f) points.push_back(point);
    // A loop that repeats its first point at the end loses the copy, as the wrap-around below
    // already adds the closing segment.
    if (closed && points.size() > 2 && glm::distance(points.front(), points.back()) <= 1e-6f) points.pop_back();
    if (points.size() < 2) return;
    const std::size_t count = points.size();
    const auto side = [&](std::size_t from, std::size_t to) {
        // Without a plane the band turns towards the camera, judged from the middle of each
        // segment; with one it lies flat in that plane.
        const glm::vec3 facing = planeNormal ? *planeNormal : camera_.Position() - (points[from] + points[to]) * 0.5f;
        const glm::vec3 across = glm::cross(points[to] - points[from], facing);
        return glm::dot(across, across) > 1e-12f ? glm::normalize(across) : glm::vec3(0);
    };
    // Each point's offset to the band's edge: the mean of its two segments' sides, lengthened to keep the width.
    std::vector<glm::vec3> offsets(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The ends of an open line have one neighbour, so the only segment there supplies both
        // sides and the end is cut square.
        const bool hasBefore = closed || i > 0, hasAfter = closed || i + 1 < count;
        const glm::vec3 before = hasBefore ? side((i + count - 1) % count, i) : side(i, i + 1);
        const glm::vec3 after = hasAfter ? side(i, (i + 1) % count) : before;
        glm::vec3 mitre = before + after;
        // Where the line doubles back on itself the two sides cancel out, so the later segment's
        // side is used alone.
        if (glm::dot(mitre, mitre) < 1e-12f) mitre = after;
        mitre = glm::normalize(mitre);
        // At a right angle the dot product is about 0.707, so a width of 2 gives an offset of
        // about 1.414 instead of 1. The floor of 0.3 stops sharp corners from growing into long
        // spikes, at most 3.33 half widths.
        offsets[i] = mitre * (width / 2 / std::max(glm::dot(mitre, after), 0.3f));
    }
    // Three points make two segments when open and three when closed, the last running from point
    // 2 back to point 0.
    const std::size_t segments = closed ? count : count - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::size_t a = s, b = (s + 1) % count;
        const glm::vec3 corners[] = {points[a] - offsets[a], points[b] - offsets[b], points[b] + offsets[b],
                                     points[a] + offsets[a]};
        const glm::vec2 uvs[] = {{0, -1}, {1, -1}, {1, 1}, {0, 1}};
        for (const int i : {0, 1, 2, 0, 2, 3}) lines_.push_back({corners[i], uvs[i], colour});
    }
}

void Renderer::AddBillboard(std::vector<EffectVertex>& vertices, const glm::vec3& centre, float size,
                            const glm::vec4& colour) {
    const glm::mat4 view = camera_.View();
    // The rows of the view rotation are the camera's right and up axes in world space. glm indexes
    // by column first, so a row is gathered across three columns.
    const glm::vec3 right = glm::vec3(view[0][0], view[1][0], view[2][0]) * (size / 2);
    const glm::vec3 up = glm::vec3(view[0][1], view[1][1], view[2][1]) * (size / 2);
    const glm::vec3 corners[] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
    const glm::vec2 uvs[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const int i : {0, 1, 2, 0, 2, 3}) vertices.push_back({corners[i], uvs[i], colour});
}

void Renderer::DrawParticles(const ParticleSystem& system, ParticleBlend blend,
                             std::shared_ptr<const Texture> texture) {
    if (system.Particles().empty()) return;
    EffectBatch batch{{}, blend, std::move(texture)};
    // Each particle becomes two triangles, six vertices without an index buffer.
    batch.vertices.reserve(system.Particles().size() * 6);
    for (const Particle& particle : system.Particles())
        AddBillboard(batch.vertices, particle.position, system.SizeOf(particle), system.ColourOf(particle));
    particles_.push_back(std::move(batch));
}

void Renderer::SetFrameUniforms(Shader& shader) const {
    shader.Set("uViewProjection", viewProjection_);
    shader.Set("uCameraPosition", camera_.Position());
    // Normalised here, so callers may give a direction of any length other than zero.
    shader.Set("uSunDirection", glm::normalize(lighting_.sunDirection));
    shader.Set("uSunColour", lighting_.sunColour);
    shader.Set("uSkyAmbient", lighting_.skyAmbient);
    shader.Set("uGroundAmbient", lighting_.groundAmbient);
    shader.Set("uRimColour", lighting_.rimColour);
    // Texture unit 0, the one the `Bind(0)` calls fill.
    shader.Set("uTexture", 0);
}

void Renderer::DrawItem(const Item& item, bool outline) {
    const Material& material = item.material;
    surface_.Set("uModel", item.model);
    // The inverse transpose keeps normals perpendicular under uneven scaling: with a scale of 2
    // along x, (1, 1, 0) becomes (0.5, 1, 0). The shaders normalise the result.
    surface_.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
    // Zero turns off the vertex shader's offset, so the normal pass draws the mesh at its true
    // size.
    surface_.Set("uOutlineWidth", outline ? material.outlineWidth : 0.0f);
    surface_.Set("uOutlinePass", outline ? 1 : 0);
    surface_.Set("uShading", material.shading == Shading::Toon ? 0 : 1);
    surface_.Set("uColour", material.colour * item.properties.tint);
    surface_.Set("uOutlineColour", material.outlineColour);
    surface_.Set("uAlpha", std::clamp(item.properties.alpha, 0.0f, 1.0f));
    // Outlines take half the flash, so they remain distinguishable from a fully flashed body.
    surface_.Set("uFlash", std::clamp(item.properties.flash, 0.0f, 1.0f) * (outline ? 0.5f : 1.0f));
    surface_.Set("uFlashColour", item.properties.flashColour);
    surface_.Set("uRim", material.rim);
    (material.texture ? *material.texture : white_).Bind(0);
    // A mirroring transform turns the triangles' winding around.
    glFrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CW : GL_CCW);
    if (outline) {
        // Culling the front faces leaves the far side of the enlarged hull, which shows only
        // around the silhouette. This applies to double-sided materials too, or the hull would
        // cover the mesh.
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

void Renderer::DrawEffects(const std::vector<EffectVertex>& vertices, int mode, const Texture* texture) {
    if (vertices.empty()) return;
    effects_.Set("uMode", mode);
    (texture != nullptr ? *texture : white_).Bind(0);
    glBindVertexArray(effectArray_.Get());
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_.Get());
    // Gives the buffer new storage on every call, so the batches of one frame can share it without
    // overwriting data that earlier draws still read.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    CountDrawCall(static_cast<std::int64_t>(vertices.size() / 3));
}

void Renderer::End() {
    if (!inFrame_) throw std::logic_error("Renderer::End without Begin");
    // Reset before any drawing, so an exception further down does not make the next `Begin` fail.
    inFrame_ = false;
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    surface_.Use();
    SetFrameUniforms(surface_);
    for (const Item& item : items_)
        if (!item.Transparent()) DrawItem(item, false);
    // Outlines follow all opaque bodies, so the depth already written hides the parts of a hull
    // that lie behind them.
    for (const Item& item : items_)
        if (!item.Transparent() && item.material.outlineWidth > 0) DrawItem(item, true);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still tested against the opaque depth but write none, so they do not cut
    // holes into each other. From here on, order alone decides what lies on top.
    glDepthMask(GL_FALSE);
    // The winding of a line's triangles depends on its direction and facing, so either side must
    // be drawn.
    glDisable(GL_CULL_FACE);
    effects_.Use();
    effects_.Set("uViewProjection", viewProjection_);
    effects_.Set("uTexture", 0);
    // Shadows come before lines so that markers on the ground stay visible over them.
    DrawEffects(shadows_, 3, nullptr);
    DrawEffects(lines_, 0, nullptr);

    // Farthest first; ties keep the order of submission.
    std::vector<std::size_t> transparent;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Transparent()) transparent.push_back(i);
    // Sorts indices so the items need not move. Comparing the indices on equal depth is needed
    // because `std::sort` is not stable.
    std::sort(transparent.begin(), transparent.end(), [&](std::size_t a, std::size_t b) {
        return items_[a].depth != items_[b].depth ? items_[a].depth > items_[b].depth : a < b;
    });
    if (!transparent.empty()) {
        // Uniforms belong to their program, so the frame values set earlier still hold after
        // switching back. The effects shader must be current again before the particles, as
        // `DrawEffects` sets its mode.
        surface_.Use();
        for (const std::size_t index : transparent) DrawItem(items_[index], false);
        effects_.Use();
    }
    for (const EffectBatch& batch : particles_) {
        if (batch.blend == ParticleBlend::Additive) {
            // Adds to what is there without darkening it. Alpha still scales the glow, because the
            // shader has already multiplied it into the colour.
            glBlendFunc(GL_ONE, GL_ONE);
        } else {
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        DrawEffects(batch.vertices, batch.texture ? 2 : 1, batch.texture.get());
    }
    // Puts blending, depth writes, culling and winding back to fixed values, whatever the last
    // item or batch left behind.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Drops the mesh pointers, which may dangle once the caller has finished the frame.
    items_.clear();
    ThrowOnGlError("drawing the 3D view");
}

} // namespace engine
