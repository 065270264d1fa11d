#include "engine/mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/check.h"

namespace engine {

namespace {

// Collects vertices and triangles; triangles are turned to face their vertices' normals, so each
// builder only says which corners belong together.
class Builder {
public:
    Builder(Color color, bool textured) : color_(color), textured_(textured) {}

    // Returns the index to use in triangle(). The normal may have any length except zero, since it
    // is normalised here.
    std::uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv = Vec2(0.0)) {
        mesh_.positions.push_back(position);
        mesh_.normals.push_back(glm::normalize(normal));
        mesh_.colors.push_back(color_);
        if (textured_) mesh_.uvs.push_back(uv);
        return std::uint32_t(mesh_.positions.size() - 1);
    }

    // Winds the corners so that the cross product of the edges agrees with the summed normals. For
    // a 2 by 2 plane, edges (2,0,0) and (2,0,2) give (0,-4,0); against the normals' sum (0,3,0)
    // the dot product is -12, so b and c swap.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = mesh_.positions;
        const auto& n = mesh_.normals;
        const Vec3 facing = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(facing, n[a] + n[b] + n[c]) < 0.0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // Corners in order around the edge.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Split along the a-c diagonal, so the corners must go round the edge; a crossed order
        // would make the halves overlap.
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // A flat four-cornered face with one normal.
    void face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
        // The compiler may evaluate these vertex() calls in any order. Index numbers can then
        // differ, but each index still belongs to its own corner.
        quad(vertex(a, normal), vertex(b, normal), vertex(c, normal), vertex(d, normal));
    }

    // Moves the mesh out, so a builder is finished once and not used afterwards.
    Mesh finish() {
        mesh_.recalculateBounds();
        return std::move(mesh_);
    }

private:
    Mesh mesh_;
    Color color_;
    bool textured_;
};

// The wall of a tube along Z between two angles (0 degrees at the bottom, growing towards +X).
// A partial arc gets flat faces across the wall at both of its ends.
Mesh arcWall(double radius, double thickness, double length, double fromDegrees, double toDegrees, int segments,
             Color color) {
    STUNT_CHECK(radius > 0.0 && thickness > 0.0 && length > 0.0 && segments >= 3);
    Builder build(color, false);
    const double outer = radius + thickness;
    const double front = -length / 2, back = length / 2;
    auto radial = [&](int i) {
        const double angle = glm::radians(fromDegrees + (toDegrees - fromDegrees) * i / segments);
        return Vec3(std::sin(angle), -std::cos(angle), 0.0);
    };
    auto at = [](Vec3 direction, double r, double z) { return Vec3(direction.x * r, direction.y * r, z); };

    for (int i = 0; i < segments; ++i) {
        const Vec3 d0 = radial(i), d1 = radial(i + 1);
        // Inner surface faces the axis, outer surface faces away from it.
        build.quad(build.vertex(at(d0, radius, front), -d0), build.vertex(at(d1, radius, front), -d1),
                   build.vertex(at(d1, radius, back), -d1), build.vertex(at(d0, radius, back), -d0));
        build.quad(build.vertex(at(d0, outer, front), d0), build.vertex(at(d1, outer, front), d1),
                   build.vertex(at(d1, outer, back), d1), build.vertex(at(d0, outer, back), d0));
        for (double z : {front, back})
            build.face(at(d0, radius, z), at(d1, radius, z), at(d1, outer, z), at(d0, outer, z), Vec3(0, 0, z));
    }
    if (toDegrees - fromDegrees < 360.0) {
        for (int end : {0, segments}) {
            const Vec3 d = radial(end);
            const Vec3 along(d.y, -d.x, 0.0);  // the arc's direction of travel at this end, reversed
            const Vec3 outward = end == 0 ? along : -along;
            build.face(at(d, radius, front), at(d, outer, front), at(d, outer, back), at(d, radius, back), outward);
        }
    }
    return build.finish();
}

}  // namespace

void Mesh::append(const Mesh& part, Vec3 position, Quat rotation, Vec3 scale) {
    const bool keepUvs = uvs.size() == positions.size() && part.uvs.size() == part.positions.size();
    if (!keepUvs) uvs.clear();
    const bool keepSurface = surface.size() == positions.size() && part.surface.size() == part.positions.size();
    if (!keepSurface) surface.clear();
    const auto base = std::uint32_t(positions.size());
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        positions.push_back(position + rotation * (scale * part.positions[i]));
        // Normals take the inverse scale so that they stay square to stretched faces.
        normals.push_back(glm::normalize(rotation * (part.normals[i] / scale)));
        colors.push_back(part.colors[i]);
        if (keepUvs) uvs.push_back(part.uvs[i]);
        if (keepSurface) surface.push_back(part.surface[i]);
    }
    // A mirroring scale turns every triangle inside out; swapping two corners keeps fronts in front.
    const bool mirrored = scale.x * scale.y * scale.z < 0.0;
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        if (mirrored) {
            indices.insert(indices.end(), {base + a, base + c, base + b});
        } else {
            indices.insert(indices.end(), {base + a, base + b, base + c});
        }
    }
    recalculateBounds();
}

void Mesh::paint(Color color) { std::fill(colors.begin(), colors.end(), color); }

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starts from a real vertex, not zero, so a mesh away from the origin does not get bounds
    // stretched to include it.
    bounds = {positions.front(), positions.front()};
    for (const Vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

Mesh Mesh::box(Vec3 size, Color color) {
    Builder build(color, false);
    const Vec3 h = size * 0.5;
    // Each face: its normal axis and the two axes that span it.
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes in cyclic order: axis 1 gives u = 2 and v = 0.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (double side : {-1.0, 1.0}) {
            Vec3 normal(0.0);
            normal[axis] = side;
            // su and sv pick the corner by sign. With size (2,4,6), axis 0 and side 1, corner(-1,
            // 1) is (1,-2,3).
            auto corner = [&](double su, double sv) {
                Vec3 p(0.0);
                p[axis] = side * h[axis];
                p[u] = su * h[u];
                p[v] = sv * h[v];
                return p;
            };
            build.face(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), normal);
        }
    }
    return build.finish();
}

// A ramp centred on the origin, rising from the bottom edge at -Z to full height at +Z.
Mesh Mesh::wedge(Vec3 size, Color color) {
    Builder build(color, false);
    const Vec3 h = size * 0.5;
    const Vec3 frontLeft(-h.x, -h.y, -h.z), frontRight(h.x, -h.y, -h.z);
    const Vec3 backLeft(-h.x, -h.y, h.z), backRight(h.x, -h.y, h.z);
    const Vec3 topLeft(-h.x, h.y, h.z), topRight(h.x, h.y, h.z);
    // Square to the ramp's direction (0, size.y, size.z). Height 3 and depth 4 give (0, 0.8,
    // -0.6), up and towards the front.
    const Vec3 slope = glm::normalize(Vec3(0.0, size.z, -size.y));
    build.face(frontLeft, frontRight, backRight, backLeft, {0, -1, 0});
    build.face(backLeft, backRight, topRight, topLeft, {0, 0, 1});
    build.face(frontLeft, frontRight, topRight, topLeft, slope);
    for (double side : {-1.0, 1.0}) {
        const Vec3 normal(side, 0, 0);
        const Vec3 x(side * h.x, 0, 0);
        build.triangle(build.vertex(x + Vec3(0, -h.y, -h.z), normal), build.vertex(x + Vec3(0, -h.y, h.z), normal),
                       build.vertex(x + Vec3(0, h.y, h.z), normal));
    }
    return build.finish();
}

Mesh Mesh::cylinder(double radius, double height, int segments, Color color) {
    STUNT_CHECK(radius > 0.0 && height > 0.0 && segments >= 3);
    Builder build(color, false);
    const double top = height / 2, bottom = -height / 2;
    auto radial = [&](int i) {
        const double angle = glm::two_pi<double>() * i / segments;
        return Vec3(std::cos(angle), 0.0, std::sin(angle));
    };
    // The fan centres can be shared by every segment because a cap has one normal throughout.
    const std::uint32_t topCentre = build.vertex({0, top, 0}, {0, 1, 0});
    const std::uint32_t bottomCentre = build.vertex({0, bottom, 0}, {0, -1, 0});
    for (int i = 0; i < segments; ++i) {
        // The last segment ends at a full turn, which meets the first edge again without index
        // wrapping.
        const Vec3 d0 = radial(i), d1 = radial(i + 1);
        const Vec3 p0 = d0 * radius, p1 = d1 * radius;
        build.quad(build.vertex(p0 + Vec3(0, bottom, 0), d0), build.vertex(p1 + Vec3(0, bottom, 0), d1),
                   build.vertex(p1 + Vec3(0, top, 0), d1), build.vertex(p0 + Vec3(0, top, 0), d0));
        // Rim points are added again with a vertical normal; reusing the wall's radial ones would
        // shade the flat cap as if it were rounded.
        build.triangle(topCentre, build.vertex(p0 + Vec3(0, top, 0), {0, 1, 0}),
                       build.vertex(p1 + Vec3(0, top, 0), {0, 1, 0}));
        build.triangle(bottomCentre, build.vertex(p0 + Vec3(0, bottom, 0), {0, -1, 0}),
                       build.vertex(p1 + Vec3(0, bottom, 0), {0, -1, 0}));
    }
    return build.finish();
}

Mesh Mesh::cone(double radius, double height, int segments, Color color) {
    STUNT_CHECK(radius > 0.0 && height > 0.0 && segments >= 3);
    Builder build(color, false);
    const Vec3 tip(0, height / 2, 0), base(0, -height / 2, 0);
    const double slope = radius / height;  // the side's normal leans up by this much
    for (int i = 0; i < segments; ++i) {
        const double a0 = glm::two_pi<double>() * i / segments, a1 = glm::two_pi<double>() * (i + 1) / segments;
        const Vec3 d0(std::cos(a0), 0.0, std::sin(a0)), d1(std::cos(a1), 0.0, std::sin(a1));
        const Vec3 middle = glm::normalize(d0 + d1);
        build.triangle(build.vertex(tip, middle + Vec3(0, slope, 0)),
                       build.vertex(base + d0 * radius, d0 + Vec3(0, slope, 0)),
                       build.vertex(base + d1 * radius, d1 + Vec3(0, slope, 0)));
        build.triangle(build.vertex(base, {0, -1, 0}), build.vertex(base + d0 * radius, {0, -1, 0}),
                       build.vertex(base + d1 * radius, {0, -1, 0}));
    }
    return build.finish();
}

// Exactly 360 degrees, so arcWall adds no faces across the wall. `radius` is the inner one; the
// thickness goes outside it.
Mesh Mesh::tube(double radius, double thickness, double length, int segments, Color color) {
    return arcWall(radius, thickness, length, 0.0, 360.0, segments, color);
}

// From -90 to 90 degrees through the bottom, which leaves the trough open towards +Y with its rims
// at the height of the axis.
Mesh Mesh::halfPipe(double radius, double thickness, double length, int segments, Color color) {
    return arcWall(radius, thickness, length, -90.0, 90.0, segments, color);
}

Mesh Mesh::plane(Vec2 size, Color color) {
    Builder build(color, true);
    const Vec2 h = size * 0.5;
    const Vec3 up(0, 1, 0);
    // Seen from above with +Z at the top: the texture's top edge lies towards +Z.
    build.quad(build.vertex({-h.x, 0, -h.y}, up, {0, 1}), build.vertex({h.x, 0, -h.y}, up, {1, 1}),
               build.vertex({h.x, 0, h.y}, up, {1, 0}), build.vertex({-h.x, 0, h.y}, up, {0, 0}));
    return build.finish();
}

Mesh Mesh::quad(Vec2 size, Vec2 pivot, Color color) {
    Builder build(color, true);
    // The pivot is a fraction of the size, measured from the lower left, that lands on the origin.
    // Size (4,2) with pivot (0.5,0) spans (-2,0) to (2,2).
    const Vec2 low = -pivot * size, high = (Vec2(1.0) - pivot) * size;
    // Forward is +Z, so a viewer looking forward sees the side that faces -Z.
    const Vec3 towardsViewer(0, 0, -1);
    build.quad(build.vertex({low.x, low.y, 0}, towardsViewer, {0, 1}),
               build.vertex({high.x, low.y, 0}, towardsViewer, {1, 1}),
               build.vertex({high.x, high.y, 0}, towardsViewer, {1, 0}),
               build.vertex({low.x, high.y, 0}, towardsViewer, {0, 0}));
    return build.finish();
}

Mesh Mesh::extrusion(const std::vector<Vec2>& outline, double width, double bevel, Color color) {
    const std::size_t n = outline.size();
    STUNT_CHECK(n >= 3 && width > 2.0 * bevel && bevel >= 0.0);
    Builder build(color, false);
    double area = 0.0;
    Vec2 centre(0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
        centre += a;
    }
    centre /= double(n);
    const double turn = area > 0.0 ? 1.0 : -1.0;  // outward is to the right of a counter-clockwise edge
    auto outward = [&](std::size_t i) {
        const Vec2 d = glm::normalize(outline[(i + 1) % n] - outline[i]);
        return Vec2(d.y, -d.x) * turn;
    };
    // Each corner drawn in by `bevel` along the mitre of its two edges.
    std::vector<Vec2> inner(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 before = outward((i + n - 1) % n), after = outward(i);
        inner[i] = outline[i] - (before + after) * (bevel / std::max(1.0 + glm::dot(before, after), 0.2));
    }
    const double half = width / 2, band = half - bevel;
    auto at = [](Vec2 p, double x) { return Vec3(x, p.y, p.x); };
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vec2 o = outward(i);
        const Vec3 normal(0.0, o.y, o.x);
        build.face(at(outline[i], -band), at(outline[j], -band), at(outline[j], band), at(outline[i], band), normal);
        for (double side : {-1.0, 1.0}) {
            if (bevel > 0.0)
                build.face(at(outline[i], side * band), at(outline[j], side * band), at(inner[j], side * half),
                           at(inner[i], side * half), glm::normalize(normal + Vec3(side, 0.0, 0.0)));
            const Vec3 end(side, 0.0, 0.0);
            build.triangle(build.vertex(at(centre, side * half), end), build.vertex(at(inner[i], side * half), end),
                           build.vertex(at(inner[j], side * half), end));
        }
    }
    return build.finish();
}

}  // namespace engine
