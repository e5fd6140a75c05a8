/*
 * Draws into a texture through one framebuffer, or two when multisampling. With samples, drawing
 * goes to renderbuffers and Resolve copies the colour into the texture; without, drawing lands in
 * the texture directly. The colour texture therefore holds the finished picture only after
 * Resolve, which ReadPixels calls itself.
 */
#include "platform/engine/gpu/render_texture.h"

#include "platform/kit/log.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

GLuint NewFramebuffer() {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return name;
}

GLuint NewRenderbuffer(int samples, GLenum format, glm::ivec2 size) {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    // Zero samples gives ordinary single-sampled storage, so one function serves both cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    return name;
}

void CheckComplete(std::string_view which) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(
            kit::Format("Render texture {0} framebuffer incomplete: {1}", which, static_cast<int>(status)));
}

} // namespace

RenderTexture::RenderTexture(int width, int height, const RenderTextureOptions& options)
    : colour_(width, height, TextureFormat::Rgba), resolved_(NewFramebuffer()) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limited to what the driver offers: asking for 8 where the maximum is 4 gives 4.
    samples_ = std::clamp(options.samples, 0, maxSamples);
    const glm::ivec2 size{width, height};
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.Name(), 0);
    // Depth takes the clamped sample count because the attachments of one framebuffer must agree
    // on it. It is attached below to whichever framebuffer is drawn into.
    if (options.depth) depth_ = GlRenderbuffer(NewRenderbuffer(samples_, GL_DEPTH24_STENCIL8, size));
    if (samples_ == 0) {
        if (depth_)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.Get());
        CheckComplete("colour");
    } else {
        // This framebuffer only receives the resolved colour, so it needs no depth.
        CheckComplete("resolve");
        multisampled_ = GlFramebuffer(NewFramebuffer());
        multisampledColour_ = GlRenderbuffer(NewRenderbuffer(samples_, GL_RGBA8, size));
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled_.Get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampledColour_.Get());
        if (depth_)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.Get());
        CheckComplete("multisampled");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ThrowOnGlError("creating a render texture");
}

void RenderTexture::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? multisampled_.Get() : resolved_.Get());
    // The viewport is not part of a framebuffer's state, so it has to follow each change of
    // target.
    glViewport(0, 0, Size().x, Size().y);
}

void RenderTexture::BindWindow(glm::ivec2 windowSize) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowSize.x, windowSize.y);
}

void RenderTexture::Resolve() const {
    // Leaves the current binding alone here, whereas a real resolve ends with the window's
    // framebuffer bound.
    if (samples_ == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.Get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.Get());
    // Source and destination rectangles are equal because GL ES does not scale or shift a
    // multisampled blit.
    glBlitFramebuffer(0, 0, Size().x, Size().y, 0, 0, Size().x, Size().y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image RenderTexture::ReadPixels() const {
    // glReadPixels cannot read a multisampled framebuffer, so the colour is resolved first.
    Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_.Get());
    Image image = ReadFramebufferPixels(Size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

Image ReadFramebufferPixels(glm::ivec2 size) {
    Image image(size.x, size.y);
    // Image rows have no padding. An alignment of 8 left by other code would stretch a 3-pixel row
    // from 12 to 16 bytes and write past the storage.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
    ThrowOnGlError("reading pixels");
    // GL delivers the bottom row first, while Image keeps the top row first.
    image.FlipRows();
    return image;
}

} // namespace engine
