// Mesh: triangles in an object's own axes, with a normal and a colour per vertex, and a
// MeshRenderer that shows a shared mesh on its object.
//
// A Mesh is a plain value. Vertex arrays run in parallel (one normal, colour and, when the mesh
// is textured, one texture coordinate per position, and when it is patterned, one surface point);
// `indices` hold three vertices per triangle.
// A triangle's front is the side its normal points to: cross(b - a, c - a) points along the
// normal, which in our left-handed axes means its corners run clockwise seen from the front.
//
// The builders make the shapes that levels and cars are put together from. Each is centred on
// the origin unless its comment says otherwise; sizes are in metres. Bigger pieces are made by
// appending parts at their place, the way child objects would sit:
//
//     engine::Mesh car = engine::Mesh::box({1.8, 0.6, 4.0}, red);
//     car.append(engine::Mesh::box({1.6, 0.5, 2.0}, glass), {0, 0.55, -0.3});
//     object->addComponent<engine::MeshRenderer>()->mesh =
//         std::make_shared<const engine::Mesh>(std::move(car));
//
// The window draws every enabled MeshRenderer on an active object; the physics layer builds
// static and convex colliders from the same meshes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// A pattern the window paints over a surface's vertex colour, from the place of each fragment on
// the surface (SurfacePoint). The track's pieces use them: they cost a few operations a pixel and
// no texture.
enum class SurfacePattern : std::uint8_t {
    None,
    Kerb,            // blocks along the road, the vertex colour alternating with white
    WarningStripes,  // chevrons pointing along, the vertex colour alternating with black
    TubePanels,      // riveted metal panels: seams round the ring and between its facets
    PipePanels,      // a half-pipe's panels: seams round the trough and between its facets
};

// Where a vertex lies on its patterned surface. `along` is metres along the road for every
// pattern; `across` is metres from the road's centre line for kerbs and stripes, and counts the
// wall's facets around the section for panels (whole numbers at the facets' edges).
struct SurfacePoint {
    float along = 0.0f;
    float across = 0.0f;
    SurfacePattern pattern = SurfacePattern::None;
};

// An axis-aligned box, in the mesh's own axes.
struct Bounds {
    Vec3 min{0.0};
    Vec3 max{0.0};

    Vec3 center() const { return (min + max) * 0.5; }
    Vec3 size() const { return max - min; }
};

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // unit length
    std::vector<Color> colors;
    std::vector<Vec2> uvs;               // empty, or (0, 0) = the texture's top-left, v downwards
    std::vector<SurfacePoint> surface;   // empty (no pattern), or one per vertex
    std::vector<std::uint32_t> indices;  // three per triangle
    Bounds bounds;                       // of the positions; builders and append keep it current

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // Adds `part` scaled, then rotated, then moved to `position` (as a child object would sit).
    // Texture coordinates and surface points are each kept only when both meshes have them (or
    // this one is empty).
    void append(const Mesh& part, Vec3 position = Vec3(0.0), Quat rotation = identityRotation(),
                Vec3 scale = Vec3(1.0));
    // Sets every vertex colour.
    void paint(Color color);
    void recalculateBounds();

    // A box of `size` (x width, y height, z length).
    static Mesh box(Vec3 size, Color color = {});
    // A ramp filling the box of `size`: flat underneath, rising along +Z from the bottom front
    // edge to the top back edge, with a vertical back face.
    static Mesh wedge(Vec3 size, Color color = {});
    // A closed cylinder standing along Y.
    static Mesh cylinder(double radius, double height, int segments = 24, Color color = {});
    // A cone standing along Y: its base of `radius` at y = -height / 2, its tip at +height / 2.
    static Mesh cone(double radius, double height, int segments = 16, Color color = {});
    // A straight tube along Z to drive through: inner radius `radius`, wall `thickness`.
    static Mesh tube(double radius, double thickness, double length, int segments = 32, Color color = {});
    // The lower half of a tube along Z: the axis is at the origin, the rims at y = 0 on x = ±radius
    // (inner surface), the bottom at y = -radius.
    static Mesh halfPipe(double radius, double thickness, double length, int segments = 16, Color color = {});
    // A flat rectangle in the XZ plane facing up (+Y): x width, y length along Z.
    static Mesh plane(Vec2 size, Color color = {});
    // A rectangle in the XY plane facing -Z (towards a camera looking along +Z), for sprites and
    // pictures: `pivot` is the point of the rectangle at the origin, (0, 0) bottom-left, (1, 1)
    // top-right. Textured: the whole texture, upright.
    static Mesh quad(Vec2 size, Vec2 pivot = Vec2(0.5), Color color = {});
    // A solid made by pushing `outline` (points in the ZY plane: x along Z, y up, in order round a
    // shape that each point sees its centre from, such as a car's side view) `width` along X,
    // centred on x = 0. Its long edges are bevelled: the two flat ends are the outline drawn in by
    // `bevel` metres, joined to the full outline by slanted strips. Flat-shaded facets.
    static Mesh extrusion(const std::vector<Vec2>& outline, double width, double bevel = 0.0, Color color = {});
};

// Shows `mesh` with the object's transform; the mesh may be shared by many renderers.
class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    Color tint;          // multiplies the vertex colours
    float gloss = 0.0f;  // 0 matte .. 1 polished: how sharp and bright the sun's highlight is
    float grain = 0.0f;  // 0 smooth .. 1 coarse: a procedural speckle of asphalt and concrete
};

}  // namespace engine
