/*
 * Batches 2D shapes, images and text into one vertex list and draws it with a single shader. The
 * drawing methods describe rectangles as quads; Add applies the current alpha, turns each into two
 * triangles and appends them, and Flush sends the list to the GL. Clip and texture are GL state,
 * so changing them ends a batch, while colour, alpha, shape and fill travel in the vertices and do
 * not. Drawing is allowed only between Begin and End, and quads appear in the order they were
 * added.
 */
#include "platform/engine/gpu/canvas.h"

#include "platform/engine/gpu/frame_stats.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace engine {

namespace {

// The locations must match the indices the Canvas constructor sets up. Only the position is
// transformed; the rest is interpolated across the quad for the fragment shader.
constexpr const char* CanvasVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec2 aFill;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
out vec4 vShape;
out vec4 vParams;
out vec2 vFill;
void main() {
    vUv = aUv;
    vColour = aColour;
    vShape = aShape;
    vParams = aParams;
    vFill = aFill;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// vShape: position in the rectangle from its centre, half its size. vParams: sampling (0 image, 1 coverage,
// 2 none), corner radius (negative: no shape), softness, border width. vFill: turn filled (1 whole), start turn.
constexpr const char* CanvasFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
in vec4 vShape;
in vec4 vParams;
in vec2 vFill;
uniform sampler2D uImage;
uniform sampler2D uAtlas;
out vec4 fragColour;
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
float Coverage(float distance, float softness) {
    if (softness > 0.0) return 1.0 - smoothstep(-softness, softness, distance);
    return clamp(0.5 - distance / max(fwidth(distance), 1e-4), 0.0, 1.0);
}
void main() {
    vec4 colour = vColour;
    if (vParams.x < 0.5) colour *= texture(uImage, vUv);
    else if (vParams.x < 1.5) colour *= texture(uAtlas, vUv).r;
    if (vParams.y >= 0.0) {
        float d = RoundedBox(vShape.xy, vShape.zw, vParams.y);
        if (vParams.w > 0.0) d = abs(d + vParams.w * 0.5) - vParams.w * 0.5;
        colour *= Coverage(d, vParams.z);
    }
    if (vFill.x < 1.0) {
        const float turn = 6.28318530718;
        vec2 p = vShape.xy;
        float angle = mod(atan(p.x, -p.y) - vFill.y * turn + 2.0 * turn, turn);
        float arc = (vFill.x * turn - angle) * length(p);
        float start = angle * length(p);
        colour *= clamp(arc + 0.5, 0.0, 1.0) * clamp(start + 0.5, 0.0, 1.0);
    }
    fragColour = colour;
}
)";

// These values reach the fragment shader as floats in vParams.x, which tells them apart at 0.5 and
// 1.5, so both sides must change together.
enum Sampling : int { SampleImage = 0, SampleCoverage = 1, SampleNone = 2 };

// Gives the form that the blend function in Flush expects, with colour already multiplied by
// alpha. Red at alpha 0.5 under a group alpha of 0.5 becomes (0.25, 0, 0, 0.25), and the shader
// can then fade all four channels by one coverage factor.
glm::vec4 Premultiply(const glm::vec4& colour, float alpha) {
    const float a = colour.a * alpha;
    return {colour.r * a, colour.g * a, colour.b * a, a};
}

} // namespace

// The right and bottom edges are excluded, so a point on the border between two adjoining
// rectangles belongs to only one of them.
bool Rect::Contains(glm::vec2 point) const {
    return point.x >= position.x && point.y >= position.y && point.x < position.x + size.x &&
           point.y < position.y + size.y;
}

// Spans 0 to 10 and 20 to 30 give low 20 and high 10; the clamp turns the size of -10 into 0.
Rect Rect::Intersection(const Rect& other) const {
    const glm::vec2 low = glm::max(position, other.position);
    const glm::vec2 high = glm::min(position + size, other.position + other.size);
    return {low, glm::max(high - low, glm::vec2(0))};
}

// The constructor describes this layout to the GL by field offsets, so a new or retyped field
// needs a matching attribute there and in the vertex shader.
struct Canvas::Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 colour;
    glm::vec4 shape;
    glm::vec4 params;
    glm::vec2 fill;
};

/// One rectangle to draw, before it becomes six vertices.
struct Canvas::Quad {
    Rect rect;
    glm::vec4 uv{0, 0, 1, 1};
    glm::vec4 colour{1};
    std::optional<glm::vec4> bottomColour = std::nullopt;
    int sampling = SampleNone;
    // Negative skips the rounded mask altogether, while 0 still applies it with square corners and
    // a smoothed edge.
    float radius = -1;
    float softness = 0;
    float border = 0;
    float fill = 1;
    float fillStart = 0;
    // Negates the x given to the shape and fill mask but not the texture coordinates, so a fill
    // runs the other way and its picture stays as it is.
    bool mirror = false;
    float rotationDegrees = 0;
    glm::vec2 pivot{0.5f, 0.5f};
    float grow = 0; ///< Pixels added around the rectangle so that soft edges have room.
};

Canvas::Canvas() : shader_("canvas", CanvasVertex, CanvasFragment), white_(Image(1, 1, {255, 255, 255, 255})) {
    vertexArray_ = NewGlVertexArray();
    buffer_ = NewGlBuffer();
    glBindVertexArray(vertexArray_.Get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.Get());
    const auto attribute = [](GLuint location, int components, std::size_t offset) {
        FloatAttribute(location, components, sizeof(Vertex), offset);
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, colour));
    attribute(3, 4, offsetof(Vertex, shape));
    attribute(4, 4, offsetof(Vertex, params));
    attribute(5, 2, offsetof(Vertex, fill));
    glBindVertexArray(0);
    ThrowOnGlError("creating the canvas");
}

Canvas::~Canvas() = default;

// Both checks come before any change, so a refused call leaves the frame state as it was.
void Canvas::Begin(glm::ivec2 targetSize) {
    if (inFrame_) throw std::logic_error("Canvas::Begin called twice without End");
    if (targetSize.x <= 0 || targetSize.y <= 0) throw std::invalid_argument("Canvas target must not be empty");
    inFrame_ = true;
    target_ = targetSize;
    vertices_.clear();
    clips_.clear();
    alphas_.clear();
    image_ = atlas_ = 0;
}

// The batch is drawn and the frame closed before the stacks are checked, so even when this throws
// for an unbalanced push, both stacks are empty and Begin can be called again.
void Canvas::End() {
    if (!inFrame_) throw std::logic_error("Canvas::End without Begin");
    Flush();
    inFrame_ = false;
    glDisable(GL_SCISSOR_TEST);
    if (!clips_.empty() || !alphas_.empty()) {
        clips_.clear();
        alphas_.clear();
        throw std::logic_error("Canvas::End with a clip or an alpha still pushed");
    }
}

// Looking at the innermost clip is enough, because PushClip has already cut it to the ones around
// it.
bool Canvas::Clipped() const {
    return !clips_.empty() && (clips_.back().size.x <= 0 || clips_.back().size.y <= 0);
}

// Null keeps the slot's current texture, which lets an image and text share a batch. Only GL names
// are kept, so a texture must still exist when the batch is flushed.
void Canvas::UseTextures(const Texture* image, const Texture* atlas) {
    // Both names are worked out before the Flush below, which resets the slots; otherwise the slot
    // that is not changing would be lost.
    const GLuint wantedImage = image != nullptr ? image->Name() : image_;
    const GLuint wantedAtlas = atlas != nullptr ? atlas->Name() : atlas_;
    if ((image_ != 0 && wantedImage != image_) || (atlas_ != 0 && wantedAtlas != atlas_)) Flush();
    image_ = wantedImage;
    atlas_ = wantedAtlas;
}

void Canvas::Add(const Quad& quad) {
    if (!inFrame_) throw std::logic_error("Canvas drawing outside Begin and End");
    // Besides saving work, this guards the divisions by `half` further down, which need a size
    // above zero.
    if (Clipped() || quad.rect.size.x <= 0 || quad.rect.size.y <= 0) return;
    const float alpha = alphas_.empty() ? 1.0f : alphas_.back();
    const glm::vec4 colour = Premultiply(quad.colour, alpha);
    const glm::vec4 bottom = quad.bottomColour ? Premultiply(*quad.bottomColour, alpha) : colour;
    // A gradient with one transparent end still has something to show, so both ends must be
    // invisible to skip the quad.
    if (colour.a <= 0 && bottom.a <= 0) return;
    const glm::vec2 half = quad.rect.size / 2.0f, grown = half + quad.grow;
    const glm::vec2 centre = quad.rect.Centre();
    const glm::vec2 pivot = quad.rect.position + quad.rect.size * quad.pivot;
    const float angle = glm::radians(quad.rotationDegrees), sine = std::sin(angle), cosine = std::cos(angle);
    const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Vertex made[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 local = corners[i] * grown;
        // Corners are turned about the pivot, not the centre. As y runs down, a positive angle is
        // clockwise on screen: at 90 degrees the offset (1, 0) becomes (0, 1), which is below the
        // pivot.
        const glm::vec2 offset = centre + local - pivot;
        const glm::vec2 turned{offset.x * cosine - offset.y * sine, offset.x * sine + offset.y * cosine};
        // Texture coordinates follow the grown corner so that the picture stays in place.
        const glm::vec2 t = (local / half + 1.0f) / 2.0f;
        const glm::vec2 uv{quad.uv.x + (quad.uv.z - quad.uv.x) * t.x, quad.uv.y + (quad.uv.w - quad.uv.y) * t.y};
        // The grown rim carries the gradient on past the edge so that it keeps its slope.
        const float down = std::clamp((local.y / half.y + 1) / 2, -1.0f, 2.0f);
        // The shape receives the corner before rotation, so mask, border and fill are computed in
        // the rectangle's own frame and turn with it. It also keeps the original half size, not
        // the grown one, so the rim lies outside the edge.
        made[i] = {pivot + turned,
                   uv,
                   colour + (bottom - colour) * down,
                   {quad.mirror ? -local.x : local.x, local.y, half},
                   {static_cast<float>(quad.sampling), quad.radius, quad.softness, quad.border},
                   {quad.fill, quad.fillStart}};
    }
    // Two triangles that share the diagonal from top left to bottom right.
    for (const int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(made[i]);
    if (vertices_.size() >= 6 * 4096) Flush();
}

// Sets the GL state it relies on every time, so earlier drawing cannot disturb it. Depth testing,
// culling and depth writes stay off and blending stays on afterwards, so whatever draws next must
// set its own.
void Canvas::Flush() {
    if (vertices_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        const Rect& clip = clips_.back();
        glEnable(GL_SCISSOR_TEST);
        // Rounds outward so that partly covered pixels are kept: 10.5 to 20.2 becomes 10 to 21.
        const auto left = static_cast<GLint>(std::floor(clip.position.x));
        const auto right = static_cast<GLint>(std::ceil(clip.position.x + clip.size.x));
        const auto top = static_cast<GLint>(std::floor(clip.position.y));
        const auto bottom = static_cast<GLint>(std::ceil(clip.position.y + clip.size.y));
        // The GL counts scissor rows from the bottom. On a target 600 high, a clip from 100 to 300
        // starts at 600 - 300 = 300 and is 200 high.
        glScissor(left, target_.y - bottom, right - left, bottom - top);
    }
    shader_.Use();
    // Passing the height as the bottom and 0 as the top puts the origin at the top left with y
    // downward.
    shader_.Set("uProjection", glm::ortho(0.0f, static_cast<float>(target_.x), static_cast<float>(target_.y), 0.0f));
    shader_.Set("uImage", 0);
    shader_.Set("uAtlas", 1);
    glActiveTexture(GL_TEXTURE0);
    // A slot that no quad has claimed gets the white pixel, so each sampler has a texture bound.
    glBindTexture(GL_TEXTURE_2D, image_ != 0 ? image_ : white_.Name());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas_ != 0 ? atlas_ : white_.Name());
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_.Get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    CountDrawCall(static_cast<std::int64_t>(vertices_.size() / 3));
    vertices_.clear();
    image_ = atlas_ = 0;
}

void Canvas::FillRect(const Rect& rect, const glm::vec4& colour) {
    Add({.rect = rect, .colour = colour});
}

void Canvas::DrawRoundedRect(const Rect& rect, float radius, const glm::vec4& colour, const ShapeStyle& style) {
    // A radius of 30 on a 100 by 40 rectangle is cut to 20, which makes the short ends half
    // circles.
    const float limit = std::min(rect.size.x, rect.size.y) / 2;
    // A border of 4 keeps distances from -4 to 0, so the ring lies wholly inside the edge. The
    // quad grows by the softness, where the blur reaches zero, plus one pixel for edge smoothing;
    // without that room the rim would be cut off.
    Add({.rect = rect,
         .colour = colour,
         .bottomColour = style.bottomColour,
         .radius = std::clamp(radius, 0.0f, limit),
         .softness = std::max(style.softness, 0.0f),
         .border = std::max(style.borderWidth, 0.0f),
         .grow = std::max(style.softness, 0.0f) + 1});
}

void Canvas::DrawImage(const Texture& texture, const Rect& rect, const ImageStyle& style) {
    UseTextures(&texture, nullptr);
    Add({.rect = rect,
         .uv = style.uv,
         .colour = style.tint,
         .sampling = texture.Format() == TextureFormat::Coverage ? SampleCoverage : SampleImage,
         .rotationDegrees = style.rotationDegrees,
         .pivot = style.pivot});
}

void Canvas::DrawNineSlice(const Texture& texture, const Rect& rect, const glm::vec4& insets, float scale,
                           const glm::vec4& tint) {
    UseTextures(&texture, nullptr);
    const glm::vec2 textureSize(texture.Size());
    // Corners shrink together when the rectangle is smaller than both of them.
    glm::vec4 border = insets * scale;
    // With left and right borders of 20 on a width of 30, the factor is 0.75 and each becomes 15.
    // The middle column is then 0 wide and Add drops it.
    const float fitX = border.x + border.z > rect.size.x ? rect.size.x / (border.x + border.z) : 1.0f;
    const float fitY = border.y + border.w > rect.size.y ? rect.size.y / (border.y + border.w) : 1.0f;
    border *= glm::vec4(fitX, fitY, fitX, fitY);
    const float xs[] = {rect.position.x, rect.position.x + border.x, rect.position.x + rect.size.x - border.z,
                        rect.position.x + rect.size.x};
    const float ys[] = {rect.position.y, rect.position.y + border.y, rect.position.y + rect.size.y - border.w,
                        rect.position.y + rect.size.y};
    // Texture cuts use the insets without `scale` or the shrinking, since they are in texture
    // pixels: insets of 16 on a 64 wide texture cut at 0.25 and 0.75.
    const float us[] = {0, insets.x / textureSize.x, 1 - insets.z / textureSize.x, 1};
    const float vs[] = {0, insets.y / textureSize.y, 1 - insets.w / textureSize.y, 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Add({.rect = {{xs[column], ys[row]}, {xs[column + 1] - xs[column], ys[row + 1] - ys[row]}},
                 .uv = {us[column], vs[row], us[column + 1], vs[row + 1]},
                 .colour = tint,
                 .sampling = SampleImage});
        }
    }
}

void Canvas::DrawRadialFill(const Texture* texture, const Rect& rect, float fill, const glm::vec4& colour,
                            const RadialStyle& style) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0) return;
    if (texture != nullptr) UseTextures(texture, nullptr);
    const float limit = std::min(rect.size.x, rect.size.y) / 2;
    // The shader measures angles in turns clockwise from the top, so a fill of 0.25 from 0 degrees
    // keeps the top right quarter. A fill of 1 skips the wedge test there. Without a corner radius
    // there is no mask, hence no need for a grown rim.
    Add({.rect = rect,
         .colour = colour,
         .sampling = texture != nullptr ? SampleImage : SampleNone,
         .radius = style.cornerRadius < 0 ? -1.0f : std::min(style.cornerRadius, limit),
         .fill = fill,
         .fillStart = style.startDegrees / 360.0f,
         .mirror = !style.clockwise,
         .grow = style.cornerRadius < 0 ? 0.0f : 1.0f});
}

void Canvas::DrawText(Font& font, const TextLayout& layout, glm::vec2 position, const TextStyle& style) {
    const bool outline = font.OutlinePixels() > 0 && style.outlineColour.a > 0;
    const bool shadow = style.shadowOffset != glm::vec2(0) && style.shadowColour.a > 0;
    // New glyphs may grow the atlas, which would strand what is already batched with it: draw that first.
    bool missing = false;
    for (const PlacedGlyph& glyph : layout.glyphs)
        missing = missing || !font.HasGlyph(glyph.codepoint) || (outline && !font.HasGlyph(glyph.codepoint, true));
    // Drawing the old batch first and then making all glyphs, outlines included, means the passes
    // below find every glyph present and cannot change the atlas while quads refer to it.
    if (missing) {
        Flush();
        for (const PlacedGlyph& glyph : layout.glyphs) {
            font.Glyph(glyph.codepoint);
            if (outline) font.Glyph(glyph.codepoint, true);
        }
    }
    // Must follow the glyph creation above, so that the batch takes the atlas as it is after any
    // growth.
    UseTextures(nullptr, &font.Atlas());
    const glm::vec2 origin = glm::round(position);
    const auto pass = [&](bool stroke, glm::vec2 offset, const std::optional<glm::vec4>& colour) {
        for (const PlacedGlyph& glyph : layout.glyphs) {
            const GlyphImage& image = font.Glyph(glyph.codepoint, stroke);
            if (image.size.x <= 0) continue;
            // A shadow or outline colour overrides everything. Otherwise a glyph's own colour
            // beats the style's but is still faded by the style's alpha, so an opaque glyph under
            // a style alpha of 0.5 is drawn at 0.5.
            glm::vec4 tint = colour ? *colour : glyph.colour.value_or(style.colour);
            if (!colour && glyph.colour) tint.a *= style.colour.a;
            Add({.rect = {origin + offset + glyph.pen + image.offset, image.size},
                 .uv = image.uv,
                 .colour = tint,
                 .sampling = SampleCoverage});
        }
    };
    // Passes run from back to front. The shadow uses the stroked glyphs when there is an outline,
    // so that it matches the wider silhouette drawn over it.
    if (shadow) pass(outline, style.shadowOffset, style.shadowColour);
    if (outline) pass(true, {0, 0}, style.outlineColour);
    pass(false, {0, 0}, std::nullopt);
}

TextLayout Canvas::DrawText(Font& font, std::string_view text, glm::vec2 position, const TextStyle& style,
                            const TextOptions& options) {
    TextLayout layout = LayoutText(font, text, options);
    DrawText(font, layout, position, style);
    return layout;
}

TextLayout Canvas::DrawTextCentred(Font& font, std::string_view text, const Rect& rect, const TextStyle& style,
                                   TextOptions options) {
    // Left cannot be had here, as it is turned into Centre; other alignments are passed on and
    // apply within the centred block.
    if (options.align == TextAlign::Left) options.align = TextAlign::Centre;
    TextLayout layout = LayoutText(font, text, options);
    // Counting at least one line avoids dividing by zero for a layout without lines.
    const auto lines = static_cast<float>(std::max<std::size_t>(layout.lineWidths.size(), 1));
    const float lineHeight = layout.size.y / lines;
    const float block = (lines - 1) * lineHeight + static_cast<float>(font.CapHeight());
    const float firstBaseline = rect.Centre().y - block / 2 + static_cast<float>(font.CapHeight());
    // DrawText wants the top of the layout, which lies one ascent above the first baseline.
    DrawText(font, layout, {rect.Centre().x - layout.size.x / 2, firstBaseline - static_cast<float>(font.Ascent())},
             style);
    return layout;
}

void Canvas::PushClip(const Rect& rect) {
    // What is batched so far belongs to the old clip, and Flush reads the innermost one, so it
    // must run before the stack changes. PopClip keeps the same order.
    Flush();
    clips_.push_back(clips_.empty() ? rect : clips_.back().Intersection(rect));
}

void Canvas::PopClip() {
    if (clips_.empty()) throw std::logic_error("Canvas::PopClip without PushClip");
    Flush();
    clips_.pop_back();
}

void Canvas::PushAlpha(float alpha) {
    // Stores the product with the enclosing alpha, so Add needs only the last entry: 0.5 inside
    // 0.5 gives 0.25. The value is baked into vertices as they are made, so no Flush is needed
    // here or in PopAlpha.
    alphas_.push_back(std::clamp(alpha, 0.0f, 1.0f) * (alphas_.empty() ? 1.0f : alphas_.back()));
}

void Canvas::PopAlpha() {
    if (alphas_.empty()) throw std::logic_error("Canvas::PopAlpha without PushAlpha");
    alphas_.pop_back();
}

} // namespace engine
