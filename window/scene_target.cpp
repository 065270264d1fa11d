#include "window/scene_target.h"

#include <epoxy/gl.h>

#include <utility>

namespace window {

SceneTarget::SceneTarget(SceneTarget&& other) noexcept { *this = std::move(other); }

SceneTarget& SceneTarget::operator=(SceneTarget&& other) noexcept {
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
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    samples_ = width_ = height_ = 0;
}

void SceneTarget::fit(int samples, int width, int height) {
    if (framebuffer_ && samples == samples_ && width == width_ && height == height_) return;
    release();
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    const int stored = samples > 1 ? samples : 0;  // 0: plain storage (1 may round up to a multisampled one)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, stored, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, stored, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    samples_ = samples;
    width_ = width;
    height_ = height;
}

void SceneTarget::resolveInto(unsigned target, int x, int y, int width, int height, bool depth) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    const bool stretched = !depth && samples_ <= 1 && (width != width_ || height != height_);
    if (!stretched) width = width_, height = height_;
    const GLbitfield copied = GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0);
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + width, y + height, copied, stretched ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace window
