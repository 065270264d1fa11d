// Track meshes: the road of one level made from its driving line, ready to show and to collide with.
//
// Every piece is a cross-section swept along the line's points, so curves, slopes and ramps bend
// smoothly with the road: slabs for the road, the narrow bridges and the ramps (with a skirt down
// to the ground under a ramp), a ring open at the bottom over the road of a tube, a trough for a
// half-pipe. Surfaces carry their patterns (engine::SurfacePattern), which the window paints:
// kerbs in blocks along the road's edges, warning chevrons on ramps, panels on the walls of tubes
// and half-pipes. Solid pieces go into `solid` (the static collider of the level uses that one);
// pillars under the road and the start and finish stripes are `scenery`. The sea is no mesh: it
// reaches the horizon (engine/sea.h) at seaLevelOf(line).
// Positions are in the level's own axes, which are the world's: levels sit at the origin.
//
//     const scenes::TrackMeshes meshes = scenes::buildTrackMeshes(line, scenes::trackLook(3));
#pragma once

#include <memory>

#include "engine/color.h"
#include "engine/mesh.h"
#include "game/driving_line.h"

namespace scenes {

// The colours of one level.
struct TrackLook {
    engine::Color road{0.22f, 0.23f, 0.25f, 1};    // asphalt
    engine::Color edge{0.92f, 0.92f, 0.9f, 1};     // the edges of bridge decks
    engine::Color kerb{0.8f, 0.12f, 0.1f, 1};      // kerbs, in blocks alternating with white
    engine::Color side{0.45f, 0.43f, 0.4f, 1};     // sides and undersides of slabs, pillars
    engine::Color bridge{0.55f, 0.38f, 0.22f, 1};  // bridge decks
    engine::Color ramp{0.95f, 0.6f, 0.1f, 1};      // ramps, with black chevrons
    engine::Color tube{0.3f, 0.55f, 0.85f, 1};
    engine::Color halfPipe{0.2f, 0.7f, 0.45f, 1};
    engine::Color water{0.1f, 0.35f, 0.6f, 1};
};

// The look of level object `level`: the first levels are warm and open, the late ones darker.
TrackLook trackLook(int level);

struct TrackMeshes {
    std::shared_ptr<const engine::Mesh> solid;    // what the car drives on and against
    std::shared_ptr<const engine::Mesh> scenery;  // shown only
};

// Length of the flat run-out the builder adds after the end point, metres.
inline constexpr double kRunOutLength = 40.0;
// Thickness of road slabs, metres.
inline constexpr double kSlabThickness = 0.8;

// The height of the level's sea: its track's water, else well below its lowest road.
double seaLevelOf(const game::DrivingLine& line);

TrackMeshes buildTrackMeshes(const game::DrivingLine& line, const TrackLook& look);

}  // namespace scenes
