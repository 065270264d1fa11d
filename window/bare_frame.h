// BareFrame: meshes drawn the plainest way the renderer's programs allow, as the reference a
// frame of the game is weighed against: the sun's shadow pass and the lit scene program of the
// preset, into a framebuffer multisampled and sized as the preset's, one draw call per mesh part,
// no sky, sea, sprites, particles, UI or culling. The window benchmark times it beside the game's
// frame; the first windowed launch times it to choose a graphics preset (window/graphics_probe.h).
//
//     auto frame = window::BareFrame::build(window::graphicsOf(engine::GraphicsPreset::High));
//     frame->add(mesh, model, tint);
//     frame->draw(1280, 720, viewProjection, eye, focus, engine::Lighting::current());
#pragma once

#include <vector>

#include "engine/color.h"
#include "engine/lighting.h"
#include "engine/mesh.h"
#include "window/scene_renderer.h"
#include "window/scene_target.h"

namespace window {

class BareFrame {
public:
    static engine::Result<BareFrame> build(const GraphicsSettings& graphics);
    BareFrame() = default;
    BareFrame(BareFrame&& other) noexcept;
    BareFrame& operator=(BareFrame&& other) noexcept;
    ~BareFrame();

    // The parts of meshes a view draws: those its frustum meets within its reach of its eye.
    struct View {
        Frustum frustum;
        glm::vec3 eye;
        float reach;
    };
    // Uploads `mesh` (placed by `model`); of a view when given, only the parts it draws.
    void add(const engine::Mesh& mesh, const glm::mat4& model, engine::Color tint, const View* only = nullptr);
    // One frame into the bound framebuffer's `width` x `height` view, its shadows around `focus`.
    void draw(int width, int height, const glm::mat4& viewProjection, engine::Vec3 eye, engine::Vec3 focus,
              const engine::Lighting& lighting);
    std::size_t triangles() const { return triangles_; }

private:
    struct Drawn {
        GlMesh mesh;
        glm::mat4 model;
        float tint[4];
        std::vector<GlMeshPart> parts;
    };

    GraphicsSettings graphics_;
    SceneProgram program_;
    ShadowPass shadow_;
    std::vector<Drawn> drawn_;
    std::size_t triangles_ = 0;
    SceneTarget offscreen_;
};

}  // namespace window
