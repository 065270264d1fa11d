/*
 * Packs engine meshes into interleaved GL buffers and caches them by mesh address. get() uploads
 * on a miss, and upload() has cutIntoParts() reorder the indices so that each part is one
 * contiguous run; the vertices keep their order. Entries hold weak pointers, so the cache does not
 * keep a mesh alive, and sweep() frees the buffers of meshes that are gone. A GL context must be
 * current for uploads and releases, including the destructor's.
 */
#include "window/gl_meshes.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace window {

namespace {
// Fifteen packed floats, 60 bytes a vertex, with the fields at byte offsets 0, 12, 24, 40 and 48.
// The fields must agree with the sizes and locations set in upload().
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
    float uv[2];
    float surface[3];
};

// The index buffer reordered so each part's triangles run together, and the parts.
std::vector<std::uint32_t> cutIntoParts(const engine::Mesh& mesh, std::vector<GlMeshPart>& parts) {
    const std::size_t triangles = mesh.triangleCount();
    if (triangles <= kPartTriangles) {
        parts = {{0, int(mesh.indices.size()), mesh.bounds}};
        return mesh.indices;
    }
    // Each triangle goes to the square under its centre.
    std::map<std::pair<long, long>, std::vector<std::size_t>> squares;
    for (std::size_t t = 0; t < triangles; ++t) {
        engine::Vec3 centre(0.0);
        for (int k = 0; k < 3; ++k) centre += mesh.positions[mesh.indices[3 * t + std::size_t(k)]];
        centre /= 3.0;
        // Squares are counted from the mesh's own minimum corner: a centre 130 m along x from it
        // gives floor(130 / 64) = 2.
        const long x = long(std::floor((centre.x - mesh.bounds.min.x) / kPartSize));
        const long z = long(std::floor((centre.z - mesh.bounds.min.z) / kPartSize));
        squares[{x, z}].push_back(t);
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    parts.clear();
    for (const auto& [square, members] : squares) {
        GlMeshPart part;
        part.firstIndex = int(indices.size());
        // The bounds start from a real vertex, as starting from zero would stretch them to the
        // origin. They grow over whole triangles, so they may reach past the 64 m square that the
        // centres fall in.
        const engine::Vec3 first = mesh.positions[mesh.indices[3 * members.front()]];
        part.bounds = {first, first};
        for (std::size_t t : members)
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t index = mesh.indices[3 * t + std::size_t(k)];
                indices.push_back(index);
                part.bounds.min = glm::min(part.bounds.min, mesh.positions[index]);
                part.bounds.max = glm::max(part.bounds.max, mesh.positions[index]);
            }
        part.indexCount = int(indices.size()) - part.firstIndex;
        parts.push_back(part);
    }
    return indices;
}

// The pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the vertex
// buffer must be bound first. `offset` is a byte position in that buffer, passed as a pointer
// because the GL signature asks for one.
void attribute(GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
}
}  // namespace

GlMesh GlMeshes::upload(const engine::Mesh& mesh) {
    std::vector<Vertex> vertices(mesh.vertexCount());
    // Texture coordinates and surface points are taken only when there is one for each vertex;
    // otherwise the whole mesh gets defaults. Normals and colours fall back vertex by vertex, a
    // missing normal pointing up.
    const bool textured = mesh.uvs.size() == mesh.vertexCount();
    const bool patterned = mesh.surface.size() == mesh.vertexCount();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const engine::Vec3 p = mesh.positions[i];
        const engine::Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : engine::Vec3(0, 1, 0);
        const engine::Color c = i < mesh.colors.size() ? mesh.colors[i] : engine::Color{};
        const engine::Vec2 uv = textured ? mesh.uvs[i] : engine::Vec2(0.0);
        const engine::SurfacePoint s = patterned ? mesh.surface[i] : engine::SurfacePoint{};
        vertices[i] = {{float(p.x), float(p.y), float(p.z)},
                       {float(n.x), float(n.y), float(n.z)},
                       {c.r, c.g, c.b, c.a},
                       {float(uv.x), float(uv.y)},
                       {s.along, s.across, float(s.pattern)}};
    }
    GlMesh gl;
    const std::vector<std::uint32_t> indices = cutIntoParts(mesh, gl.parts);
    glGenVertexArrays(1, &gl.vertexArray);
    glBindVertexArray(gl.vertexArray);
    glGenBuffers(1, &gl.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gl.indexBuffer);
    // The vertex array stores the index buffer binding, so it has to be bound before this and
    // unbound before another index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 2, offsetof(Vertex, uv));
    attribute(4, 3, offsetof(Vertex, surface));
    glBindVertexArray(0);
    gl.indexCount = int(indices.size());
    gl.patterned = patterned;
    return gl;
}

void GlMeshes::release(GlMesh& mesh) {
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    glDeleteVertexArrays(1, &mesh.vertexArray);
    // Zeroed names make a second release harmless, since GL ignores deletion of name 0.
    mesh = {};
}

GlMeshes::~GlMeshes() {
    for (auto& [key, entry] : entries_) release(entry.gl);
}

const GlMesh* GlMeshes::get(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    auto found = entries_.find(mesh.get());
    // A new mesh can be allocated at the address of a dead one, so a matching key is not enough:
    // an expired source means the buffers belong to the old mesh and must be replaced.
    if (found != entries_.end() && !found->second.source.expired()) return &found->second.gl;
    if (found != entries_.end()) {
        release(found->second.gl);
        entries_.erase(found);
    }
    auto [it, added] = entries_.emplace(mesh.get(), Entry{mesh, upload(*mesh)});
    // Map elements stay in place when others are added, so this pointer holds until its own entry
    // is erased, here or in sweep().
    return &it->second.gl;
}

void GlMeshes::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            release(it->second.gl);
            // erase() returns the next entry, which is why the loop advances by itself only when
            // it keeps one.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace window
