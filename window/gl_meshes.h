// GlMeshes: the GL buffers of the engine's meshes, uploaded the first time they are drawn and
// deleted at the sweep after their last owner lets go (shared meshes are immutable).
//
// Vertex layout, the same for every mesh: location 0 position (vec3), 1 normal (vec3), 2 colour
// (vec4), 3 texture coordinate (vec2; 0 when the mesh has none).
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/mesh.h"

namespace window {

struct GlMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
};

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
