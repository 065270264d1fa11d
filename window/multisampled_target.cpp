/*
 * Owns a framebuffer with its colour and depth renderbuffers. It remembers their size and sample
 * count, so fit reuses them while those match. Zero names mean an empty target, as before the
 * first fit and after release.
 */
#include "window/multisampled_target.h"

#include <epoxy/gl.h>

#include <utility>

namespace window {

MultisampledTarget::MultisampledTarget(MultisampledTarget&& other) noexcept { *this = std::move(other); }

// Swapping hands this target's old GL objects to other, which deletes them when it is released or
// destroyed.
MultisampledTarget& MultisampledTarget::operator=(MultisampledTarget&& other) noexcept {
    std::swap(framebuffer_, other.framebuffer_);
    std::swap(color_, other.color_);
    std::swap(depth_, other.depth_);
    std::swap(samples_, other.samples_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    return *this;
}

MultisampledTarget::~MultisampledTarget() { release(); }

void MultisampledTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names keep a second release from deleting again and make the next fit rebuild.
    framebuffer_ = color_ = depth_ = 0;
    samples_ = width_ = height_ = 0;
}

void MultisampledTarget::fit(int samples, int width, int height) {
    // Returning here leaves the bindings alone, while a rebuild leaves the new framebuffer bound,
    // so callers bind what they need afterwards.
    if (framebuffer_ && samples == samples_ && width == width_ && height == height_) return;
    release();
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    samples_ = samples;
    width_ = width;
    height_ = height;
}

void MultisampledTarget::resolveInto(unsigned target, int x, int y) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // GL requires equal source and destination sizes when resolving samples, so nothing is scaled:
    // 800 x 600 at (100, 50) ends at (900, 650).
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + width_, y + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace window
