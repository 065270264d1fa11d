// MultisampledTarget: an offscreen framebuffer of multisampled colour and depth that a frame is
// drawn into and then resolved (blitted) into the framebuffer it was meant for. It is made on the
// first fit() and remade when the view's size or the sample count changes; its GL objects go with
// it, so it must go while its context is current.
//
//     target.fit(4, width, height);
//     glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
//     ...draw...
//     target.resolveInto(screen, 0, 0);
#pragma once

namespace window {

class MultisampledTarget {
public:
    MultisampledTarget() = default;
    MultisampledTarget(MultisampledTarget&& other) noexcept;
    MultisampledTarget& operator=(MultisampledTarget&& other) noexcept;
    ~MultisampledTarget();

    // Makes or remakes the framebuffer for a `width` x `height` view of `samples` samples.
    void fit(int samples, int width, int height);
    // Copies the view into `target` with its bottom-left corner at (x, y), and binds `target`.
    void resolveInto(unsigned target, int x, int y) const;
    void release();

    unsigned framebuffer() const { return framebuffer_; }

private:
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    int samples_ = 0, width_ = 0, height_ = 0;
};

}  // namespace window
