#pragma once

#include "platform/engine/gpu/font.h"
#include "platform/engine/gpu/gl.h"
#include "platform/engine/gpu/shader.h"
#include "platform/engine/gpu/text_layout.h"
#include "platform/engine/gpu/texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

/// A rectangle of the screen in pixels: top left corner and size, y downward.
struct Rect {
    glm::vec2 position{};
    glm::vec2 size{};

    glm::vec2 Centre() const { return position + size / 2.0f; }
    bool Contains(glm::vec2 point) const;
    /// The part of both; empty (zero size) when they do not overlap.
    Rect Intersection(const Rect& other) const;
};

struct ImageStyle {
    glm::vec4 uv{0, 0, 1, 1}; ///< Left, top, right, bottom in the texture.
    glm::vec4 tint{1, 1, 1, 1};
    float rotationDegrees = 0;   ///< Clockwise on screen, about `pivot`.
    glm::vec2 pivot{0.5f, 0.5f}; ///< In the rectangle, 0 to 1.
};

struct ShapeStyle {
    float borderWidth = 0; ///< Pixels; 0 fills the shape, more draws only a ring of that width inside its edge.
    float softness = 0;    ///< Pixels of blur across the edge, for soft drop shadows and glows; 0 is crisp.
    std::optional<glm::vec4> bottomColour =
        std::nullopt; ///< Blends from the shape's colour at the top to this at the bottom.
};

struct RadialStyle {
    float startDegrees = 0; ///< Where the filled part starts: 0 at the top, growing clockwise.
    bool clockwise = true;
    float cornerRadius = -1; ///< Masks the rectangle to a rounded one (half the side for a circle); -1 for none.
};

struct TextStyle {
    glm::vec4 colour{1, 1, 1, 1};
    glm::vec4 outlineColour{0, 0, 0, 0}; ///< Drawn when the font has an outline and this has alpha.
    glm::vec2 shadowOffset{0, 0};        ///< Pixels; a shadow is drawn when this is not zero.
    glm::vec4 shadowColour{0, 0, 0, 0.35f};
};

/// The batched 2D drawing that widgets are made of. Coordinates are pixels of the target, from the top left;
/// colours have straight alpha. Quads, rounded shapes, images, nine-slices, radial fills and text share one
/// shader and go to the GL in as few draw calls as the textures and clipping allow. Needs a current GL context;
/// draws into whatever target is bound, over what is there.
class Canvas {
public:
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    /// Starts drawing onto a target of `targetSize` pixels.
    void Begin(glm::ivec2 targetSize);
    /// Draws what is batched; the clip and alpha stacks must be back to empty.
    void End();

    void FillRect(const Rect& rect, const glm::vec4& colour);
    /// A rectangle with corners rounded by `radius` pixels (clamped to half the shorter side), antialiased.
    void DrawRoundedRect(const Rect& rect, float radius, const glm::vec4& colour, const ShapeStyle& style = {});
    void DrawImage(const Texture& texture, const Rect& rect, const ImageStyle& style = {});
    /// Stretches `texture` over `rect` keeping its corners: `insets` (left, top, right, bottom) are texture pixels
    /// that stay unstretched, drawn `scale` times their size.
    void DrawNineSlice(const Texture& texture, const Rect& rect, const glm::vec4& insets, float scale = 1,
                       const glm::vec4& tint = glm::vec4(1));
    /// The part `fill` (0 to 1) of a full turn of `rect`, as for a cooldown; `texture` may be null for a plain
    /// colour.
    void DrawRadialFill(const Texture* texture, const Rect& rect, float fill, const glm::vec4& colour,
                        const RadialStyle& style = {});
    /// Draws a laid-out text with its top left at `position`.
    void DrawText(Font& font, const TextLayout& layout, glm::vec2 position, const TextStyle& style = {});
    /// Lays out and draws UTF-8 text; returns the layout so that callers can use its size.
    TextLayout DrawText(Font& font, std::string_view text, glm::vec2 position, const TextStyle& style = {},
                        const TextOptions& options = {});

    /// Lays out and draws UTF-8 text centred in `rect`: across by its lines' widths, down by the capital letters'
    /// height, as labels on buttons and badges want.
    TextLayout DrawTextCentred(Font& font, std::string_view text, const Rect& rect, const TextStyle& style = {},
                               TextOptions options = {});

    /// Limits drawing to `rect` within the current clip until the matching `PopClip`.
    void PushClip(const Rect& rect);
    void PopClip();
    /// Multiplies the alpha of everything drawn until the matching `PopAlpha`, for fading a whole group.
    void PushAlpha(float alpha);
    void PopAlpha();

private:
    struct Vertex;
    struct Quad;
    void Add(const Quad& quad);
    void UseTextures(const Texture* image, const Texture* atlas);
    void Flush();
    bool Clipped() const;

    Shader shader_;
    Texture white_;
    GlVertexArray vertexArray_;
    GlBuffer buffer_;
    std::vector<Vertex> vertices_;
    GLuint image_ = 0;
    GLuint atlas_ = 0;
    glm::ivec2 target_{1, 1};
    std::vector<Rect> clips_;
    std::vector<float> alphas_;
    bool inFrame_ = false;
};

} // namespace engine
