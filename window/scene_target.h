// SceneTarget: the offscreen framebuffer of colour and depth a frame of the world is drawn into when
// the window's own will not do (a multisampled frame, a render scale under 1, a layer of particles),
// then resolved or stretched (blitted) into the framebuffer it was meant for, or read by a later
// pass: both are textures, the colour one read smoothly. It is made on the first fit() and remade
// when the size or the sample count changes; its GL objects go with it, so it must go while its
// context is current.
//
//     target.fit(4, width, height);
//     glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
//     ...draw...
//     target.resolveInto(screen, 0, 0, width, height);
#pragma once

namespace window {

class SceneTarget {
public:
    SceneTarget() = default;
    SceneTarget(SceneTarget&& other) noexcept;
    SceneTarget& operator=(SceneTarget&& other) noexcept;
    ~SceneTarget();

    // Makes or remakes the framebuffer for a `width` x `height` picture of `samples` samples.
    void fit(int samples, int width, int height);
    // Copies the picture into `target`'s `width` x `height` rectangle whose bottom-left corner is
    // (x, y), smoothly stretched where the sizes differ (a multisampled picture is resolved at its
    // own size), and binds `target`.
    void resolveInto(unsigned target, int x, int y, int width, int height) const;
    void release();

    unsigned framebuffer() const { return framebuffer_; }
    // The colour texture: a GL_TEXTURE_2D_MULTISAMPLE one when multisampled, else a GL_TEXTURE_2D.
    unsigned colorTexture() const { return color_; }

private:
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    int samples_ = 0, width_ = 0, height_ = 0;
};

}  // namespace window
