// SceneRenderer: the main camera's view of the world. Every enabled MeshRenderer on an active
// object whose bounds meet the view frustum is drawn (of a large mesh, only the parts whose bounds
// meet it short of the fog's end, so a long level costs what is on screen), nearest first, lit by
// the scene's Lighting (one sun with a highlight on glossy meshes, ambient, distance fog into the
// sky's colour) and shadowed from the sun: a shadow map of what stands within the preset's reach
// of the view's focus (the car and the track around it). Behind everything lies the background,
// reached along each pixel's ray: below the horizon the first Sea, a plane to the horizon (what
// stands below its surface is cut off), above it a sky fading from the haze at the horizon to its
// colour overhead, with the sun. Sprite renderers are drawn as textured quads, unlit, and
// particles as soft sprites or ground marks, both blended over the rest. Without a main camera
// only the sky's overhead colour is drawn. With a render scale under 1 (the preset's) the world
// is drawn into an offscreen framebuffer and stretched into the bound one. A multisampled world
// is drawn offscreen over no coverage, its particles into a layer of half its size, and the
// background's pass composes the view of the two: on software GL, blending particles into every
// sample or resolving the world's depth for them would cost most of the frame.
//
// The view follows the engine's axes (left-handed: X right, Y up, Z forward) with the camera's
// vertical field of view and clip planes at the window's aspect.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/lighting.h"
#include "engine/math.h"
#include "engine/result.h"
#include "window/gl_meshes.h"
#include "window/gl_program.h"
#include "window/graphics_settings.h"
#include "window/scene_target.h"

namespace engine {
class Camera;
class MeshRenderer;
class Sea;
struct Bounds;
}  // namespace engine

namespace window {

class GlTextures;
struct ParticleVertex;

// Counts of the last frame drawn.
struct SceneStats {
    std::size_t meshesDrawn = 0;
    std::size_t meshesCulled = 0;
    std::size_t partsCulled = 0;  // parts of drawn meshes (window/gl_meshes.h) out of view
    std::size_t trianglesDrawn = 0;
    std::size_t shadowTriangles = 0;  // drawn into the sun's shadow map
    std::size_t particlesDrawn = 0;
    bool seaDrawn = false;
};

// What a draw with the lit program pays for: each feature is a variant of the program of its own,
// since software GL runs every branch of a shader whether taken or not.
struct SceneFeatures {
    bool shadows = false;   // looks up the sun's shadow map
    bool grain = false;     // the speckle of road surfaces
    bool gloss = false;     // the sun's highlight on car paint
    bool picture = false;   // textured and unlit (sprites); without it untextured and lit
    bool patterns = false;  // the track's kerbs, stripes and panels (meshes with engine::SurfacePoints)

    static constexpr int kVariants = 32;
    int index() const {
        return int(shadows) | int(grain) << 1 | int(patterns) << 2 | int(gloss) << 3 | int(picture) << 4;
    }
};

// The lit mesh program of one set of features and its uniforms (also what a benchmark's bare
// loop draws with).
class SceneProgram {
public:
    static engine::Result<SceneProgram> build(SceneFeatures features = {});

    // Binds the program with the frame's camera and lighting.
    void begin(const glm::mat4& viewProjection, engine::Vec3 eye, const engine::Lighting& lighting) const;
    // The sun's shadow map (a depth texture seen through `lightViewProjection`, `size` texels a
    // side) that a program with shadows looks up.
    void shadows(const glm::mat4& lightViewProjection, unsigned depthTexture, int size) const;
    // Sets one object's matrix, tint, texture (a program with a picture), gloss and grain.
    void object(const glm::mat4& model, const float tint[4], unsigned texture = 0, float gloss = 0.0f,
                float grain = 0.0f) const;
    // Cuts off what lies below `level` (the sea's surface), while GL_CLIP_DISTANCE0 is enabled;
    // begin() cuts off nothing.
    void cutBelow(float level) const;
    // Sets the sprite rectangle (unit quad to the sprite's texture rectangle); meshes use the identity.
    void uvRect(float u0, float v0, float u1, float v1) const;

private:
    GlProgram program_;
    int viewProjection_ = -1, model_ = -1, normalMatrix_ = -1, eye_ = -1, sun_ = -1, sunColor_ = -1, ambient_ = -1,
        fogColor_ = -1, zenith_ = -1, fogRange_ = -1, tint_ = -1, uvRect_ = -1, texture_ = -1,
        lightViewProjection_ = -1, gloss_ = -1, grain_ = -1, shadowMap_ = -1, shadowTexel_ = -1, seaLevel_ = -1;
};

// The camera's view and projection for a screen of `aspect` (width / height).
glm::mat4 viewProjectionOf(const engine::Camera& camera, double aspect);

// The pixels the world is drawn at for a `width` x `height` view, and whether that takes an
// offscreen target (multisampled, or a render scale under 1) resolved into the view.
struct Resolution {
    int width, height;
    bool offscreen;
};
Resolution resolutionOf(const GraphicsSettings& graphics, int width, int height);

// The six planes of a view-projection matrix's frustum.
struct Frustum {
    std::array<glm::vec4, 6> planes;
};
Frustum frustumOf(const glm::mat4& viewProjection);
// Whether `bounds`, placed by `model`, may be in view: false only when the box lies wholly outside.
bool inView(const Frustum& frustum, const glm::mat4& model, const engine::Bounds& bounds);
// The scene's Lighting as a preset draws it: its fog drawn in to the preset's view distance.
engine::Lighting lightingOf(const GraphicsSettings& graphics);
// How far a view reaches: to the fog's end, past which everything has the sky's own colour and is
// not drawn (without fog, no limit).
float reachOf(const engine::Lighting& lighting);
// How near `eye` the box `bounds`, placed by `model`, may come: its centre's distance less the
// radius of a sphere round it. Past a view's reach, it is not drawn.
float nearestOf(glm::vec3 eye, const glm::mat4& model, const engine::Bounds& bounds);

// The sun's shadow pass: the depth of what lies within `reach` metres of `focus`, seen from the
// sun, into a depth texture of `size` texels a side.
class ShadowPass {
public:
    static engine::Result<ShadowPass> build(int size);
    ShadowPass() = default;
    ShadowPass(ShadowPass&& other) noexcept;
    ShadowPass& operator=(ShadowPass&& other) noexcept;
    ~ShadowPass();

    // The sun's view-projection for a frame whose view centres on `focus`.
    glm::mat4 lightViewProjection(engine::Vec3 sunDirection, engine::Vec3 focus, double reach) const;
    // Binds the pass with `lightViewProjection`; draw() each mesh, then end().
    void begin(const glm::mat4& lightViewProjection) const;
    void draw(const glm::mat4& model, const GlMesh& mesh, const Frustum& frustum, std::size_t& triangles) const;
    void end() const;

    unsigned depthTexture() const { return texture_; }
    int size() const { return size_; }

private:
    GlProgram program_;
    int model_ = -1, lightViewProjection_ = -1;
    unsigned framebuffer_ = 0, texture_ = 0;
    int size_ = 0;
};

class SceneRenderer {
public:
    static engine::Result<std::unique_ptr<SceneRenderer>> create(const GraphicsSettings& graphics = {});
    // Takes another preset from the next frame on.
    engine::Status setGraphics(const GraphicsSettings& graphics);
    const GraphicsSettings& graphics() const { return graphics_; }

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
    // The lit program of `features`, built the first time it is asked for.
    const SceneProgram& program(SceneFeatures features);
    void drawMeshes(const std::vector<engine::MeshRenderer*>& renderers, const glm::mat4& viewProjection,
                    const Frustum& frustum, const glm::mat4& lightViewProjection, engine::Vec3 eye,
                    const engine::Lighting& lighting, float cutBelow);
    // A multisampled frame's pictures, composed by the background's pass.
    struct Layers {
        const SceneTarget& world;      // multisampled, drawn over no coverage
        const SceneTarget& particles;  // over no coverage too, smaller
    };
    // The background, sky and (given) sea, behind what the bound framebuffer holds; or,
    // `under` given, the view (x, y, width, height in the bound framebuffer) of its world
    // resolved, the background under it and its particles over it.
    void drawBackground(const glm::mat4& viewProjection, const engine::Camera& camera, const engine::Lighting& lighting,
                        const engine::Sea* sea, const Layers* under = nullptr, glm::ivec4 view = {});
    // The frame's particles as quads, ready to draw; returns how far the farthest reaches from the eye.
    float buildParticles(const engine::Camera& camera);
    // Draws them into the bound framebuffer, depth-tested against it.
    void drawParticles(const glm::mat4& viewProjection, engine::Vec3 eye, const engine::Lighting& lighting,
                       float cutBelow);
    // Draws them into particleLayer_, at half the view's `width` x `height`, over no coverage and
    // against the depth of the frame's mesh parts nearer than `reach`; both cut off below `cutBelow`.
    void drawParticleLayer(const glm::mat4& viewProjection, const engine::Camera& camera,
                           const engine::Lighting& lighting, float cutBelow, float reach, int width, int height);

    // One mesh part of a frame's view, in the order it is drawn.
    struct MeshDraw {
        SceneFeatures features;  // of the program it is drawn with
        float distance;          // from the eye to the part's centre, metres
        float nearest;           // how near the eye its bounds may come, metres
        const engine::MeshRenderer* renderer;
        const GlMesh* mesh;
        const GlMeshPart* part;
        glm::mat4 model;
    };

    GraphicsSettings graphics_;
    std::array<std::optional<SceneProgram>, SceneFeatures::kVariants> programs_;
    // One pool's particles of a frame: one draw of its own blending.
    struct ParticlePool {
        bool additive;
        std::size_t first, count;  // of particleVertices_
    };
    // Kept from frame to frame for their storage.
    std::vector<MeshDraw> meshDraws_;
    std::vector<ParticleVertex> particleVertices_;
    std::vector<ParticlePool> particlePools_;
    // The background's programs: above the horizon the sky's, below it the sea's.
    struct BackgroundPrograms {
        GlProgram sky, sea;
    };
    static engine::Result<BackgroundPrograms> buildBackground(int samples);
    BackgroundPrograms background_;
    BackgroundPrograms backgroundUnder_;  // composing a multisampled frame, built for its samples
    int backgroundUnderSamples_ = 0;
    GlProgram particles_;
    GlProgram depth_;  // depth alone through a view-projection and a model
    ShadowPass shadow_;
    GlMeshes meshes_;
    GlMesh quad_;  // the unit quad of sprites: (0, 0) to (1, 1) in XY, facing -Z
    unsigned backgroundArray_ = 0, backgroundBuffer_ = 0;  // a frame's background polygons
    unsigned particleArray_ = 0, particleBuffer_ = 0;
    SceneTarget offscreen_;      // the world, when it is not drawn straight into the view
    SceneTarget particleLayer_;  // a multisampled frame's particles, at half its size
    SceneStats stats_;
};

}  // namespace window
