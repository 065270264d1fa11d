// DrivingLine: a track description followed by its pen, as points along the road's centre line.
//
// Points stand about `spacing` metres apart, and one stands exactly on every segment boundary, so
// the builder can cut meshes per segment and the autopilot can look ahead along the road. Heights
// follow smooth profiles: slopes, curves and tubes ease in and out (no kink where they meet a flat
// piece); ramps rise ever steeper and are left at their steepest; over a gap the pen goes straight
// down to the landing, where no road is; a landing starts at its steepest and eases out flat.
//
//     const game::DrivingLine line = game::DrivingLine::build(*game::loadTrack(3));
//     for (const game::LinePoint& p : line.points()) ...
#pragma once

#include <vector>

#include "engine/math.h"
#include "game/track.h"

namespace game {

struct LinePoint {
    engine::Vec3 position{0.0};  // road surface on the centre line
    double yaw = 0.0;            // heading, degrees
    double distance = 0.0;       // metres along the line from the start, over the ground
    double grade = 0.0;          // rise per metre of ground
    int segment = 0;             // index of the segment the point ends or lies in
};

class DrivingLine {
public:
    static DrivingLine build(const TrackDescription& track, double spacing = 1.0);

    const TrackDescription& track() const { return track_; }
    const std::vector<LinePoint>& points() const { return points_; }
    // Index of the first point of segment i (its start, shared with the end of segment i - 1).
    int firstPointOf(int segment) const { return segmentStarts_[std::size_t(segment)]; }
    // Index of the last point of segment i.
    int lastPointOf(int segment) const { return segmentStarts_[std::size_t(segment) + 1]; }
    int segmentCount() const { return int(segmentStarts_.size()) - 1; }

    // Where the pen stands after the last segment.
    Pose endPose() const;
    double length() const { return points_.back().distance; }
    // Lowest and highest road surface point.
    double lowest() const;
    double highest() const;

    // The point at `distance` along the line, between the samples.
    LinePoint at(double distance) const;
    // Index of the point nearest to `position` (horizontal distance), searched from `hint` onwards
    // over the next `window` metres and back over a few; for followers that move forward.
    int nearest(engine::Vec3 position, int hint, double window = 60.0) const;

private:
    TrackDescription track_;
    std::vector<LinePoint> points_;
    std::vector<int> segmentStarts_;
};

// Unit vector of a heading in the horizontal plane.
engine::Vec3 headingVector(double yawDegrees);

}  // namespace game
