/*
 * Samples a track into points along its centre line and answers distance and position queries on
 * them. build() moves a pen through the segments, each starting at the position and heading where
 * the one before ended. at() and nearest() rely on distances growing along points_; length() and
 * endPose() read the last point, which exists even for a track without segments because build()
 * places the start first.
 */
#include "game/driving_line.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) { return degrees * kPi / 180.0; }

double smoothstep(double u) { return u * u * (3.0 - 2.0 * u); }
// Derivative of smoothstep() by u: 0 at both ends, 1.5 in the middle.
double smoothstepSlope(double u) { return 6.0 * u * (1.0 - u); }

// Height above the segment's start and its grade, at the fraction u of the segment.
void profile(const Segment& segment, double u, double& height, double& grade) {
    // Each grade is the height's derivative by u, divided by the length to make it per metre. With
    // rise 4 and length 20, a ramp is 1 m up at u = 0.5 with grade 0.2, and ends at grade 0.4.
    switch (segment.kind) {
        case SegmentKind::Ramp:
            height = segment.rise * u * u;
            grade = 2.0 * segment.rise * u / segment.length;
            return;
        case SegmentKind::Landing:
            height = segment.rise * u * (2.0 - u);
            grade = 2.0 * segment.rise * (1.0 - u) / segment.length;
            return;
        case SegmentKind::Gap:
            height = segment.rise * u;
            grade = segment.rise / segment.length;
            return;
        default:
            height = segment.rise * smoothstep(u);
            grade = segment.rise * smoothstepSlope(u) / segment.length;
            return;
    }
}

}  // namespace

engine::Vec3 headingVector(double yawDegrees) {
    // Yaw 0 points along +z and yaw 90 along +x.
    const double a = radians(yawDegrees);
    return {std::sin(a), 0.0, std::cos(a)};
}

DrivingLine DrivingLine::build(const TrackDescription& track, double spacing) {
    DrivingLine line;
    line.track_ = track;
    engine::Vec3 pen = track.start.position;
    double yaw = track.start.yaw;
    double distance = 0.0;
    line.points_.push_back({pen, yaw, 0.0, 0.0, 0});
    for (std::size_t i = 0; i < track.segments.size(); ++i) {
        const Segment& segment = track.segments[i];
        // The boundary point belongs to both neighbours. The extra entry added after the loop lets
        // lastPointOf() read i + 1 for the last segment too.
        line.segmentStarts_.push_back(int(line.points_.size()) - 1);
        // Rounded up, so points stand at most `spacing` apart: 10.5 m at spacing 1 takes 11 steps.
        // The 1e-9 keeps a quotient a hair above a whole number from adding a step.
        const int steps = std::max(1, int(std::ceil(segment.length / spacing - 1e-9)));
        // Points are worked out from the segment's start, not from the previous point, so rounding
        // errors do not pile up step by step.
        const engine::Vec3 origin = pen;
        const double yaw0 = yaw;
        for (int step = 1; step <= steps; ++step) {
            const double u = double(step) / steps;
            const double s = segment.length * u;
            double height = 0.0;
            double grade = 0.0;
            profile(segment, u, height, grade);
            engine::Vec3 flat;
            double heading = yaw0;
            if (segment.kind == SegmentKind::Curve) {
                // The arc, exactly: the heading turns evenly with the distance.
                const double k = radians(segment.turn) / segment.length;
                const double a0 = radians(yaw0);
                const double a = a0 + k * s;
                // The heading vector integrated over s. It divides by k, so a curve needs a turn
                // other than 0.
                flat = {(std::cos(a0) - std::cos(a)) / k, 0.0, (std::sin(a) - std::sin(a0)) / k};
                heading = yaw0 + segment.turn * u;
            } else {
                flat = headingVector(yaw0) * s;
            }
            line.points_.push_back(
                {origin + flat + engine::Vec3(0.0, height, 0.0), heading, distance + s, grade, int(i)});
        }
        distance += segment.length;
        pen = line.points_.back().position;
        yaw = line.points_.back().yaw;
    }
    line.segmentStarts_.push_back(int(line.points_.size()) - 1);
    return line;
}

Pose DrivingLine::endPose() const { return {points_.back().position, points_.back().yaw}; }

double DrivingLine::lowest() const {
    double low = points_.front().position.y;
    for (const LinePoint& p : points_) low = std::min(low, p.position.y);
    return low;
}

double DrivingLine::highest() const {
    double high = points_.front().position.y;
    for (const LinePoint& p : points_) high = std::max(high, p.position.y);
    return high;
}

LinePoint DrivingLine::at(double distance) const {
    if (distance <= 0.0) return points_.front();
    if (distance >= length()) return points_.back();
    // The returns above leave a distance strictly inside the line, so the point found is neither
    // the first nor the end and has one before it.
    const auto after = std::lower_bound(points_.begin(), points_.end(), distance,
                                        [](const LinePoint& p, double d) { return p.distance < d; });
    const LinePoint& b = *after;
    const LinePoint& a = *(after - 1);
    const double t = (distance - a.distance) / (b.distance - a.distance);
    LinePoint p = b;
    p.position = a.position + (b.position - a.position) * t;
    // build() adds turns up without wrapping at 360, so a plain blend makes no jump.
    p.yaw = a.yaw + (b.yaw - a.yaw) * t;
    p.distance = distance;
    p.grade = a.grade + (b.grade - a.grade) * t;
    return p;
}

int DrivingLine::nearest(engine::Vec3 position, int hint, double window) const {
    const int count = int(points_.size());
    hint = std::clamp(hint, 0, count - 1);
    const double from = points_[std::size_t(hint)].distance - 10.0;
    const double to = points_[std::size_t(hint)].distance + window;
    int best = hint;
    double bestDistance = 1e300;
    int i = hint;
    while (i > 0 && points_[std::size_t(i - 1)].distance >= from) --i;
    for (; i < count && points_[std::size_t(i)].distance <= to; ++i) {
        const engine::Vec3 d = points_[std::size_t(i)].position - position;
        // Height counts a little, so a road passing under another is told apart.
        const double squared = d.x * d.x + d.z * d.z + 0.25 * d.y * d.y;
        // Strict, so the earliest of equally near points wins.
        if (squared < bestDistance) {
            bestDistance = squared;
            best = i;
        }
    }
    return best;
}

}  // namespace game
