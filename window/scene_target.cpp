/*
 * Owns one framebuffer with a colour and a depth texture, and copies its colour into another
 * framebuffer. fit() allocates all three for a sample count and size and leaves them alone while
 * those stay the same; resolveInto() then blits what was drawn. Moves swap the GL names, so a set
 * has one owner to delete it.
 */
#include "window/scene_target.h"

#include <epoxy/gl.h>

#include <utility>

namespace window {

SceneTarget::SceneTarget(SceneTarget&& other) noexcept { *this = std::move(other); }

SceneTarget& SceneTarget::operator=(SceneTarget&& other) noexcept {
    // Swapping hands this target's old GL objects to `other`, whose destructor frees them; after a
    // move construction `other` is left empty.
    std::swap(framebuffer_, other.framebuffer_);
    std::swap(color_, other.color_);
    std::swap(depth_, other.depth_);
    std::swap(samples_, other.samples_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    return *this;
}

SceneTarget::~SceneTarget() { release(); }

void SceneTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteTextures(1, &depth_);
    // Zeroed names keep a later release() or the destructor from deleting twice, and make the next
    // fit() build anew.
    framebuffer_ = color_ = depth_ = 0;
    samples_ = width_ = height_ = 0;
}

namespace {
unsigned makeTexture(int samples, GLenum format, GLenum layout, GLenum type, int width, int height) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    if (samples > 1) {
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, format, width, height, GL_TRUE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    } else {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, layout, type, nullptr);
        // Both filters must be set: GL's default minifying filter expects mipmaps, and with this
        // single level the texture would be incomplete.
        const GLint filter = layout == GL_RGBA ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    return texture;
}
}  // namespace

void SceneTarget::fit(int samples, int width, int height) {
    // On this early return the framebuffer binding is untouched, while a remake leaves the new one
    // bound, so callers bind it themselves.
    if (framebuffer_ && samples == samples_ && width == width_ && height == height_) return;
    release();
    color_ = makeTexture(samples, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
    depth_ = makeTexture(samples, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width, height);
    const GLenum kind = samples > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, kind, color_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, kind, depth_, 0);
    samples_ = samples;
    width_ = width;
    height_ = height;
}

void SceneTarget::resolveInto(unsigned target, int x, int y, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // GL cannot scale a multisampled blit, so such a picture ignores the given size and lands at
    // its own.
    const bool stretched = samples_ <= 1 && (width != width_ || height != height_);
    if (!stretched) width = width_, height = height_;
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                      stretched ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace window
