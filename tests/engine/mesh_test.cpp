// Procedural meshes: every builder gives consistent arrays, fronts that face their normals,
// closed surfaces where the shape is solid, and the bounds its comment promises.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/mesh.h"

namespace {

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// One row of the table: how to build the mesh and the exact corners of the bounds it must report.
struct Shape {
    std::string name;
    std::function<Mesh()> build;
    Vec3 min, max;
    bool closed;  // every edge shared by exactly two triangles (a solid the colliders can trust)
};

const Shape kShapes[] = {
    {"box",
     [] {
         return Mesh::box({2, 4, 6});
     },
     {-1, -2, -3},
     {1, 2, 3},
     true},
    {"wedge",
     [] {
         return Mesh::wedge({2, 1, 8});
     },
     {-1, -0.5, -4},
     {1, 0.5, 4},
     true},
    {"cylinder", [] { return Mesh::cylinder(1.5, 3, 16); }, {-1.5, -1.5, -1.5}, {1.5, 1.5, 1.5}, true},
    {"tube", [] { return Mesh::tube(5, 0.5, 20, 16); }, {-5.5, -5.5, -10}, {5.5, 5.5, 10}, true},
    {"halfPipe", [] { return Mesh::halfPipe(5, 0.5, 20, 8); }, {-5.5, -5.5, -10}, {5.5, 0, 10}, true},
    {"plane",
     [] {
         return Mesh::plane({10, 30});
     },
     {-5, 0, -15},
     {5, 0, 15},
     false},
    {"quad",
     [] {
         // The second argument places the origin in the rectangle as fractions of its size: {0.5,
         // 0} is the middle of the bottom edge, so y runs from 0 to 1.
         return Mesh::quad({2, 1}, {0.5, 0});
     },
     {-1, 0, 0},
     {1, 1, 0},
     false},
};

// Positions rounded so that coincident corners of different faces compare equal.
std::tuple<long, long, long> key(Vec3 p) {
    // Coordinates become whole millionths, for example 0.5 becomes 500000, and 0.0 and -0.0 give
    // the same key. Corners that are meant to differ must lie further apart than that.
    return {std::lround(p.x * 1e6), std::lround(p.y * 1e6), std::lround(p.z * 1e6)};
}

TEST(MeshTest, BuildersGiveConsistentFacingClosedShapesWithTheirBounds) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const Mesh mesh = shape.build();
        ASSERT_GT(mesh.triangleCount(), 0u);
        // These checks stop the test at once, because the loops below use the indices and arrays
        // without checking them again.
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        ASSERT_EQ(mesh.normals.size(), mesh.vertexCount());
        ASSERT_EQ(mesh.colors.size(), mesh.vertexCount());
        ASSERT_TRUE(mesh.uvs.empty() || mesh.uvs.size() == mesh.vertexCount());
        for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertexCount());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh.bounds.min[axis], shape.min[axis], 1e-9) << "axis " << axis;
            EXPECT_NEAR(mesh.bounds.max[axis], shape.max[axis], 1e-9) << "axis " << axis;
        }

        // Counts each edge by its start and end position, so the two directions of an edge are
        // separate entries.
        std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const std::uint32_t corner[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
            const Vec3 a = mesh.positions[corner[0]], b = mesh.positions[corner[1]], c = mesh.positions[corner[2]];
            // The cross product points to the side the winding makes the front, and its length is
            // twice the area, so zero means a degenerate triangle.
            const Vec3 facing = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(facing), 0.0) << "degenerate triangle " << i / 3;
            for (std::uint32_t v : corner) {
                EXPECT_NEAR(glm::length(mesh.normals[v]), 1.0, 1e-12);
                // Only the sign is checked, since normals of a curved surface may lean away from
                // the flat triangle.
                EXPECT_GT(glm::dot(facing, mesh.normals[v]), 0.0) << "triangle " << i / 3 << " faces away";
            }
            // A directed edge of a closed, consistently wound surface appears once, its reverse once.
            for (int e = 0; e < 3; ++e)
                ++edges[{key(mesh.positions[corner[e]]), key(mesh.positions[corner[(e + 1) % 3]])}];
        }
        // Open shapes are left out because the edges on their rim have no partner in the other
        // direction.
        if (shape.closed) {
            for (const auto& [edge, count] : edges) {
                EXPECT_EQ(count, 1) << "edge used twice in one direction";
                EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "open edge";
            }
        }
    }
}

TEST(MeshTest, WedgeRisesTowardsForwardAndQuadFacesACameraLookingForward) {
    const Mesh ramp = Mesh::wedge({2, 1, 8});
    for (std::size_t i = 0; i < ramp.vertexCount(); ++i) {
        // The wedge is 1 high, so its top lies at y = 0.5; corners up there must be at the forward
        // end, z = 4.
        if (ramp.positions[i].y > 0.4) {
            EXPECT_DOUBLE_EQ(ramp.positions[i].z, 4.0);
        }
    }

    const Mesh quad = Mesh::quad({2, 1});
    for (const Vec3& n : quad.normals) EXPECT_EQ(n, Vec3(0, 0, -1));
    // The texture stands upright: its top row (v = 0) is at the top of the rectangle.
    for (std::size_t i = 0; i < quad.vertexCount(); ++i) EXPECT_EQ(quad.uvs[i].y == 0.0, quad.positions[i].y > 0.0);
}

TEST(MeshTest, AppendPlacesPartsLikeChildObjectsAndKeepsFrontsUnderMirroring) {
    Mesh car = Mesh::box({2, 1, 4}, {1, 0, 0, 1});
    const std::size_t bodyTriangles = car.triangleCount();
    // The part is scaled first, then turned, then moved: x grows from 1 to 2, the turn lays that
    // along Z, and the move puts the top at 1 + 0.5 = 1.5.
    car.append(Mesh::box({1, 1, 1}, {0, 0, 1, 1}), {0, 1, 0}, engine::quatFromEuler({0, 90, 0}), {2, 1, 1});
    EXPECT_EQ(car.triangleCount(), 2 * bodyTriangles);
    EXPECT_EQ(car.colors.back(), (engine::Color{0, 0, 1, 1}));
    // The part, 2 wide before turning 90 degrees about Y, is 2 long along Z and sits 1 up.
    EXPECT_NEAR(car.bounds.max.y, 1.5, 1e-12);
    // This is the body's own half length; the part reaches only 1 along Z.
    EXPECT_NEAR(car.bounds.max.z, 2.0, 1e-12);
    EXPECT_TRUE(car.uvs.empty());

    Mesh mirrored;
    // A negative scale on one axis reverses the winding, so append has to turn the triangles round
    // for the fronts to agree with the mirrored normals.
    mirrored.append(Mesh::wedge({2, 1, 8}), Vec3(0.0), engine::identityRotation(), {1, 1, -1});
    for (std::size_t i = 0; i < mirrored.indices.size(); i += 3) {
        const Vec3 a = mirrored.positions[mirrored.indices[i]];
        const Vec3 b = mirrored.positions[mirrored.indices[i + 1]];
        const Vec3 c = mirrored.positions[mirrored.indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mirrored.normals[mirrored.indices[i]]), 0.0);
    }
    EXPECT_NEAR(mirrored.bounds.min.z, -4.0, 1e-12);
}

}  // namespace
