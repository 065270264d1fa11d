// GlMeshes: the GL buffers of the engine's meshes, uploaded the first time they are drawn and
// deleted at the sweep after their last owner lets go (shared meshes are immutable).
//
// A large mesh (a level's road runs for kilometres) is cut into parts by squares of its own ground
// plane, each part a run of the index buffer with bounds of its own, so the renderer draws only
// the parts in view. Small meshes are one part.
//
// Vertex layout, the same for every mesh: location 0 position (vec3), 1 normal (vec3), 2 colour
// (vec4), 3 texture coordinate (vec2; 0 when the mesh has none), 4 surface point (vec3: along,
// across, the engine::SurfacePattern as a number; 0 when the mesh has none).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/mesh.h"

namespace window {

// Triangles [firstIndex / 3, (firstIndex + indexCount) / 3) of the index buffer and their bounds.
struct GlMeshPart {
    int firstIndex = 0;
    int indexCount = 0;
    engine::Bounds bounds;
};

struct GlMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    bool patterned = false;         // has surface points (engine::SurfacePattern)
    std::vector<GlMeshPart> parts;  // together they hold every triangle once
};

// Meshes with more triangles than this are cut into parts of at most kPartSize x kPartSize
// metres of their X-Z plane.
inline constexpr std::size_t kPartTriangles = 4096;
inline constexpr double kPartSize = 64.0;

class GlMeshes {
public:
    GlMeshes() = default;
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    // The buffers of `mesh`; null for a mesh without triangles.
    const GlMesh* get(const std::shared_ptr<const engine::Mesh>& mesh);
    void sweep();

    // Uploads a mesh into new buffers that the caller deletes with release().
    static GlMesh upload(const engine::Mesh& mesh);
    static void release(GlMesh& mesh);

private:
    struct Entry {
        std::weak_ptr<const engine::Mesh> source;
        GlMesh gl;
    };
    std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace window
