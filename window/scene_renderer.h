// SceneRenderer: the main camera's view of the world. Every enabled MeshRenderer on an active
// object whose bounds meet the view frustum is drawn (of a large mesh, only the parts whose bounds
// meet it, so a long level costs what is on screen) lit by the scene's Lighting (one sun,
// ambient, distance fog); sprite renderers are drawn as textured quads, unlit, blended over the
// meshes. The sky colour fills the rest. Without a main camera only the sky is drawn.
//
// The view follows the engine's axes (left-handed: X right, Y up, Z forward) with the camera's
// vertical field of view and clip planes at the window's aspect.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "engine/math.h"
#include "engine/result.h"
#include "window/gl_meshes.h"
#include "window/gl_program.h"

namespace engine {
class Camera;
struct Bounds;
struct Lighting;
}

namespace window {

class GlTextures;

// Counts of the last frame drawn.
struct SceneStats {
    std::size_t meshesDrawn = 0;
    std::size_t meshesCulled = 0;
    std::size_t partsCulled = 0;  // parts of drawn meshes (window/gl_meshes.h) out of view
    std::size_t trianglesDrawn = 0;
};

// The lit mesh program and its uniforms (also what a benchmark's bare loop draws with).
class SceneProgram {
public:
    static engine::Result<SceneProgram> build();

    // Binds the program with the frame's camera and lighting.
    void begin(const glm::mat4& viewProjection, engine::Vec3 eye, const engine::Lighting& lighting) const;
    // Sets one object's matrix, tint, texture (0 = none) and whether it is lit.
    void object(const glm::mat4& model, const float tint[4], unsigned texture, bool lit) const;
    // Sets the sprite rectangle (unit quad to the sprite's texture rectangle); meshes use the identity.
    void uvRect(float u0, float v0, float u1, float v1) const;

private:
    GlProgram program_;
    int viewProjection_ = -1, model_ = -1, normalMatrix_ = -1, eye_ = -1, sun_ = -1, sunColor_ = -1, ambient_ = -1, fogColor_ = -1,
        fogRange_ = -1, tint_ = -1, textured_ = -1, lit_ = -1, uvRect_ = -1, texture_ = -1;
};

// The camera's view and projection for a screen of `aspect` (width / height).
glm::mat4 viewProjectionOf(const engine::Camera& camera, double aspect);

// The six planes of a view-projection matrix's frustum.
struct Frustum {
    std::array<glm::vec4, 6> planes;
};
Frustum frustumOf(const glm::mat4& viewProjection);
// Whether `bounds`, placed by `model`, may be in view: false only when the box lies wholly outside.
bool inView(const Frustum& frustum, const glm::mat4& model, const engine::Bounds& bounds);

class SceneRenderer {
public:
    static engine::Result<std::unique_ptr<SceneRenderer>> create();

    // Draws into the bound framebuffer's viewport of `width` x `height` pixels whose bottom-left
    // corner is (x, y).
    void draw(int width, int height, GlTextures& textures, int x = 0, int y = 0);
    const SceneStats& stats() const { return stats_; }
    GlMeshes& meshes() { return meshes_; }

    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

private:
    SceneRenderer() = default;
    SceneProgram program_;
    GlMeshes meshes_;
    GlMesh quad_;  // the unit quad of sprites: (0, 0) to (1, 1) in XY, facing -Z
    SceneStats stats_;
};

}  // namespace window
