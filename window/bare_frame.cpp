/*
 * Uploads meshes to the GPU once, then redraws the same list on each call in up to two passes: the
 * sun's depth map, when the shadow map has a size, and the lit colour pass. add() settles which
 * parts the colour pass draws, so later calls test nothing against the view. The colour pass goes
 * straight into the caller's framebuffer or into an offscreen target resolved into it. Drawing
 * needs a current GL context.
 */
#include "window/bare_frame.h"

#include <epoxy/gl.h>

#include <utility>

namespace window {

engine::Result<BareFrame> BareFrame::build(const GraphicsSettings& graphics) {
    auto program = SceneProgram::build({.shadows = graphics.shadowMapSize > 0});
    if (!program) return engine::fail(program.error());
    auto shadow = ShadowPass::build(graphics.shadowMapSize);
    if (!shadow) return engine::fail(shadow.error());
    BareFrame frame;
    frame.graphics_ = graphics;
    frame.program_ = std::move(*program);
    frame.shadow_ = std::move(*shadow);
    return frame;
}

BareFrame::BareFrame(BareFrame&& other) noexcept { *this = std::move(other); }

// Swapping hands this frame's old meshes to `other`, whose destructor releases them, so each mesh
// has one owner throughout.
BareFrame& BareFrame::operator=(BareFrame&& other) noexcept {
    std::swap(graphics_, other.graphics_);
    std::swap(program_, other.program_);
    std::swap(shadow_, other.shadow_);
    std::swap(drawn_, other.drawn_);
    std::swap(triangles_, other.triangles_);
    std::swap(offscreen_, other.offscreen_);
    return *this;
}

BareFrame::~BareFrame() {
    for (Drawn& d : drawn_) GlMeshes::release(d.mesh);
}

void BareFrame::add(const engine::Mesh& mesh, const glm::mat4& model, engine::Color tint, const View* only) {
    if (mesh.indices.empty()) return;
    Drawn d{GlMeshes::upload(mesh), model, {tint.r, tint.g, tint.b, tint.a}, {}};
    // Without a view every part is kept. A part of 36 indices adds 12 triangles.
    for (const GlMeshPart& part : d.mesh.parts)
        if (!only ||
            (inView(only->frustum, model, part.bounds) && nearestOf(only->eye, model, part.bounds) <= only->reach)) {
            d.parts.push_back(part);
            triangles_ += std::size_t(part.indexCount / 3);
        }
    // Kept even when no part passed the view: the shadow pass draws from the whole mesh, so what
    // stands out of view can still cast a shadow into it.
    drawn_.push_back(std::move(d));
}

void BareFrame::draw(int width, int height, const glm::mat4& viewProjection, engine::Vec3 eye, engine::Vec3 focus,
                     const engine::Lighting& lighting) {
    // Read before anything below binds another framebuffer, since the finished picture must land
    // here.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glm::mat4 lightViewProjection(1.0f);
    if (shadow_.size() > 0) {
        lightViewProjection = shadow_.lightViewProjection(lighting.sunDirection, focus, graphics_.shadowReach);
        const Frustum lightFrustum = frustumOf(lightViewProjection);
        // Counted only because the shadow pass asks for a counter; triangles() leaves these out.
        std::size_t triangles = 0;
        shadow_.begin(lightViewProjection);
        for (const Drawn& d : drawn_) shadow_.draw(d.model, d.mesh, lightFrustum, triangles);
        shadow_.end();
    }
    const Resolution drawn = resolutionOf(graphics_, width, height);
    if (drawn.offscreen) offscreen_.fit(graphics_.samples, drawn.width, drawn.height);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn.offscreen ? offscreen_.framebuffer() : GLuint(target));
    glViewport(0, 0, drawn.width, drawn.height);
    glClearColor(lighting.sky.r, lighting.sky.g, lighting.sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    program_.begin(viewProjection, eye, lighting);
    program_.shadows(lightViewProjection, shadow_.depthTexture(), shadow_.size());
    for (const Drawn& d : drawn_) {
        program_.object(d.model, d.tint);
        glBindVertexArray(d.mesh.vertexArray);
        // The offset is in bytes: a first index of 300 starts at byte 1200.
        for (const GlMeshPart& part : d.parts)
            glDrawElements(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(std::size_t(part.firstIndex) * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (drawn.offscreen) offscreen_.resolveInto(GLuint(target), 0, 0, width, height);
}

}  // namespace window
