// Track: the description of one level's road, read from a plain text file of the asset folder
// ("levels/level_00.track" for level object 0).
//
// A description is a start pose and a list of segments that a pen follows: each segment moves the
// pen forward along the road's centre line, turning it or changing its height. The road's surface
// is where the pen goes; the car stands half a metre above it. One segment a line, `#` comments:
//
//     name Harbour road
//     start -20 0 0 yaw 90            road surface under the start, heading (degrees, 90 = +X)
//     width 12                        road width in metres (default 12)
//     water -6                        scenery: a water plane at this height (optional)
//     straight 100                    length
//     slope 120 8                     length, rise (negative: down), smooth at both ends
//     curve right 90 60 [RISE]        direction, angle (degrees), radius, optional rise
//     ramp 24 3                       kicker: length, rise; the car leaves it at its steepest
//     gap 30 4                        no road: horizontal length, drop to the landing
//     landing 30 6                    length, drop: downhill, steepest where the car comes down
//     tube 80 [RISE]                  a closed tube around the road
//     halfpipe 60 [RADIUS]            a half-pipe channel; the car drives in its trough
//     bridge 50 [WIDTH]               a narrow straight deck (default width 5)
//
// Trigger content (spawn, stunt, fall, spikes and boost lines) stands between the segments; see
// game/track_markers.h. Any segment may end with `speed V` (metres per second), the speed the autopilot holds there in
// place of the one it works out. The loader checks every line; errors name the file and the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/result.h"
#include "game/track_markers.h"

namespace game {

// A point and a heading about the vertical axis (degrees; 0 faces +Z, 90 faces +X).
struct Pose {
    engine::Vec3 position{0.0};
    double yaw = 0.0;
};

enum class SegmentKind { Straight, Slope, Curve, Ramp, Gap, Landing, Tube, HalfPipe, Bridge };

struct Segment {
    SegmentKind kind = SegmentKind::Straight;
    double length = 0.0;          // metres along the ground (curves: worked out from angle and radius)
    double rise = 0.0;            // metres up over the segment (gap: minus its drop)
    double turn = 0.0;            // curves: degrees, positive to the right (yaw grows)
    double radius = 0.0;          // curves: of the centre line; half-pipes: of the channel
    double width = 0.0;           // bridges: the deck's width; 0: the track's width
    std::optional<double> speed;  // the autopilot's speed here, metres per second
    int line = 0;                 // where it stands in the file
};

struct TrackDescription {
    std::string name;
    Pose start;                   // road surface at the start
    double width = 12.0;          // road width, metres
    std::optional<double> water;  // height of a water plane under the level
    std::vector<Segment> segments;
    std::vector<TrackMarker> markers;  // trigger content, in file order (game/track_markers.h)
};

// The largest values a description may hold. A mod folder's files are outside input: these are
// several times what the longest level uses (36 segments, 6.3 km, a 1.5 km straight), and keep
// what a level builds from them within a few tens of megabytes. Every bound counts either way
// (a rise of -600 is past `rise`); the loader refuses a file past any of them, naming its line.
struct TrackLimits {
    std::size_t textBytes = 1 << 20;  // the whole file
    int segments = 500;
    int markers = 1000;             // spawn, stunt, fall, spikes, boost and creatures lines
    double segmentLength = 5000.0;  // metres: one segment (a curve's arc, a gap's span) or a fall
    double roadLength = 20000.0;    // metres: every segment together
    double rise = 500.0;            // metres up or down over one segment, a gap's drop included
    double curveAngle = 720.0;      // degrees
    double radius = 2000.0;         // metres: a curve's centre line
    double width = 100.0;           // metres: the road, a bridge's deck, a half-pipe's radius
    double coordinate = 100000.0;   // metres: start and end positions, the water's height
    double yaw = 360.0;             // degrees
    double speed = 200.0;           // metres per second
    double fallDepth = 1000.0;      // metres
};
inline constexpr TrackLimits kTrackLimits{};

// Reads a description; `source` names it in error texts ("levels/level_03.track:12: ...").
engine::Result<TrackDescription> parseTrack(std::string_view text, std::string_view source);

// The asset name of level object `level` (0..14).
std::string trackAssetName(int level);
// Reads and parses level object `level` from the asset folder.
engine::Result<TrackDescription> loadTrack(int level);

// Number of level objects (the level set-up says which one each level switches on).
inline constexpr int kLevelCount = 15;

// Height of the scene's fail volume under the whole map, for every level but the two that lower
// it (their own heights are in the level set-up table): below every other level's lowest point.
inline constexpr double kBoundaryHeight = -260.0;

}  // namespace game
