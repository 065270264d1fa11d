// Track meshes: the surface points the window paints the kerbs, the ramps' stripes and the walls'
// panels from.
#include "scenes/track_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/driving_line.h"
#include "game/track.h"

namespace {

using engine::SurfacePattern;

// One of each piece that carries a pattern, between stretches of plain road.
constexpr const char* kTrack = R"(start 0 0 0 yaw 0
width 12
straight 30
ramp 20 2
gap 20 2
landing 20 2
tube 40
halfpipe 40 9
straight 20
)";

// Along is the line's distance where the vertex lies, within its piece; across spans the section:
// the road's width on kerbs and stripes (kerbs only at its edges), the wall's facets on panels.
TEST(TrackMeshesTest, SurfacePointsRunAlongTheLineAndAcrossTheSection) {
    const auto track = game::parseTrack(kTrack, "test");
    ASSERT_TRUE(track) << track.error();
    const game::DrivingLine line = game::DrivingLine::build(*track);
    const scenes::TrackMeshes meshes = scenes::buildTrackMeshes(line, scenes::TrackLook{});
    const engine::Mesh& mesh = *meshes.solid;
    ASSERT_EQ(mesh.surface.size(), mesh.vertexCount());
    const auto startOf = [&](int segment) { return line.points()[std::size_t(line.firstPointOf(segment))].distance; };
    const double end = line.length() + scenes::kRunOutLength;
    const struct {
        const char* name;
        SurfacePattern pattern;
        double from, to;              // along
        double acrossFrom, acrossTo;  // the range across covers
        double acrossOuter;           // every across is at least this far from 0
    } pieces[] = {
        {"kerbs", SurfacePattern::Kerb, 0.0, end, -6.0, 6.0, 5.4},
        {"ramp", SurfacePattern::WarningStripes, startOf(1), startOf(2), -6.0, 6.0, 0.0},
        {"tube", SurfacePattern::TubePanels, startOf(4), startOf(5), 0.0, 24.0, 0.0},
        {"half-pipe", SurfacePattern::PipePanels, startOf(5), startOf(6), 0.0, 24.0, 0.0},
    };
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.name);
        double lowest = std::numeric_limits<double>::max(), highest = -lowest;
        int vertices = 0;
        for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
            const engine::SurfacePoint& s = mesh.surface[i];
            if (s.pattern != piece.pattern) continue;
            ++vertices;
            ASSERT_GE(s.along, piece.from - 1e-3);
            ASSERT_LE(s.along, piece.to + 1e-3);
            if (s.along < line.length()) {
                const int nearest = line.nearest(mesh.positions[i], 0, end);
                ASSERT_NEAR(s.along, line.points()[std::size_t(nearest)].distance, 0.6) << "vertex " << i;
            }
            EXPECT_GE(std::abs(s.across), piece.acrossOuter - 1e-4);
            lowest = std::min(lowest, double(s.across));
            highest = std::max(highest, double(s.across));
        }
        EXPECT_GT(vertices, 0);
        EXPECT_NEAR(lowest, piece.acrossFrom, 1e-4);
        EXPECT_NEAR(highest, piece.acrossTo, 1e-4);
    }
}

}  // namespace
