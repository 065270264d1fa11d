// Level objects: empty and switched off until the level set-up switches one on, then holding the
// road under the car's start and under the end point, made once per launch.
#include <gtest/gtest.h>

#include <optional>

#include "engine/files.h"
#include "engine/mesh.h"
#include "engine/scene.h"
#include "game/level_setup.h"
#include "game/track.h"
#include "game/track_lines.h"
#include "scenes/track_builder.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Vec3;

// Height of the highest upward-facing triangle of `mesh` straight below `point`, if any.
std::optional<double> surfaceBelow(const engine::Mesh& mesh, Vec3 point) {
    std::optional<double> best;
    // Written as t + 2 < size so that an empty mesh does not underflow and one or two left-over
    // indices are ignored.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                   c = mesh.positions[mesh.indices[t + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        // Drops undersides and vertical walls. It also protects the division below: d equals -n.y,
        // so it cannot be zero here.
        if (n.y <= 0.0) continue;
        // Barycentric test in the horizontal plane.
        const double d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        // u and v are the weights of a and b, and c gets the rest. With a (0, 0), b (0, 1) and c
        // (1, 0) as x and z, the point (0.25, 0.25) gives d = -1, u = 0.5 and v = 0.25.
        const double u = ((b.z - c.z) * (point.x - c.x) + (c.x - b.x) * (point.z - c.z)) / d;
        const double v = ((c.z - a.z) * (point.x - c.x) + (a.x - c.x) * (point.z - c.z)) / d;
        // Points on an edge count as inside, so a point above the seam of two triangles is not
        // lost.
        if (u < 0 || v < 0 || u + v > 1) continue;
        const double y = u * a.y + v * b.y + (1 - u - v) * c.y;
        // A surface exactly at the point's height counts as below it.
        if (y <= point.y && (!best || y > *best)) best = y;
    }
    return best;
}

class TrackBuilderTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Reads the real assets from the source tree, while written data still goes to the test's
        // own folder.
        engine::Files::configure({.assetFolder = STUNT_SOURCE_ASSETS, .dataFolder = dataFolder()});
        engine::SceneManager::addToBuild(0, "Levels", [this](engine::Scene&) {
            engine::Object* root = engine::createObject("Levels");
            // The builder runs again when a test reloads the scene; without this the pointers to
            // the earlier level objects would stay in front.
            levels_.clear();
            for (int l = 0; l < game::kLevelCount; ++l) levels_.push_back(scenes::buildLevel(l, root));
        });
        runtime().start(0);
    }

    std::vector<engine::Object*> levels_;
};

TEST_F(TrackBuilderTest, LevelsStayEmptyUntilSwitchedOnThenCarryTheRoad) {
    for (int l = 0; l < game::kLevelCount; ++l) {
        EXPECT_EQ(levels_[std::size_t(l)]->name(), "Level" + std::to_string(l));
        EXPECT_FALSE(levels_[std::size_t(l)]->activeSelf());
        EXPECT_TRUE(levels_[std::size_t(l)]->children().empty());
    }
    for (int l = 0; l < game::kLevelCount; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        const game::LevelSetup& setup = *game::levelSetup(l);
        engine::Object* level = levels_[std::size_t(setup.levelObject)];
        level->setActive(true);
        engine::Object* road = level->findChild("Road");
        ASSERT_NE(road, nullptr);
        ASSERT_NE(level->findChild("Scenery"), nullptr);
        const auto& mesh = *road->getComponent<engine::MeshRenderer>()->mesh;
        // The car stands at (0, 0.5, 0); the finish is the end point of the level set-up.
        const auto start = surfaceBelow(mesh, {0, 0.5, 0});
        ASSERT_TRUE(start);
        EXPECT_NEAR(*start, 0.0, 1e-6);
        const Vec3 end = setup.endPoint;
        const auto finish = surfaceBelow(mesh, end);
        ASSERT_TRUE(finish);
        EXPECT_NEAR(*finish, end.y - 0.5, 1.0);
        level->setActive(false);
    }
}

TEST_F(TrackBuilderTest, MeshesAreMadeOncePerLaunch) {
    levels_[3]->setActive(true);
    // Keeps the mesh pointer across the reload. The comparison below is of pointers, so a new mesh
    // with equal contents would fail.
    const auto first = levels_[3]->findChild("Road")->getComponent<engine::MeshRenderer>()->mesh;
    engine::SceneManager::load(0);
    stepFrames(1);
    levels_[3]->setActive(true);
    EXPECT_EQ(levels_[3]->findChild("Road")->getComponent<engine::MeshRenderer>()->mesh, first);
}

}  // namespace
