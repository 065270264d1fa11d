#include "scenes/track_meshes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace scenes {

namespace {

using engine::Color;
using engine::Mesh;
using engine::SurfacePattern;
using engine::Vec2;
using engine::Vec3;
using game::SegmentKind;

constexpr double kPi = 3.14159265358979323846;
constexpr double kKerbWidth = 0.6;      // edge stripes, metres
constexpr double kWallThickness = 0.6;  // tubes and half-pipes
constexpr double kTubeRadius = 8.0;     // inner radius of a tube's ring
constexpr int kArcSteps = 24;           // facets of a tube's ring or a half-pipe's trough
constexpr double kPillarSpacing = 25.0;
constexpr double kPillarSize = 1.4;
const Color kBlack{0.08f, 0.08f, 0.08f, 1};
const Color kWhite{0.95f, 0.95f, 0.95f, 1};

// A cross-section's place: the road's centre at the surface, its right and up directions.
struct Frame {
    Vec3 origin;
    Vec3 right;
    Vec3 up{0.0, 1.0, 0.0};
    double distance = 0.0;

    Vec3 at(Vec2 p) const { return origin + right * p.x + up * p.y; }
};

Frame frameOf(const game::LinePoint& point) {
    const double a = point.yaw * kPi / 180.0;
    return {point.position, Vec3(std::cos(a), 0.0, -std::sin(a)), Vec3(0.0, 1.0, 0.0), point.distance};
}

// What a swept edge shows: its colour and, on a patterned surface, the pattern with the across
// coordinates of the edge's two ends (engine::SurfacePoint; along is the line's distance).
struct Paint {
    Color color;
    SurfacePattern pattern = SurfacePattern::None;
    double acrossA = 0.0;
    double acrossB = 0.0;
};

// Appends vertices and triangles; each triangle is turned to face its normal.
class MeshWriter {
public:
    explicit MeshWriter(Mesh& mesh) : mesh_(mesh) {}

    std::uint32_t vertex(Vec3 position, Vec3 normal, Color color, engine::SurfacePoint surface = {}) {
        mesh_.positions.push_back(position);
        mesh_.normals.push_back(glm::normalize(normal));
        mesh_.colors.push_back(color);
        mesh_.surface.push_back(surface);
        return std::uint32_t(mesh_.positions.size() - 1);
    }

    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = mesh_.positions;
        const Vec3 facing = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(facing, mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c]) < 0.0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    void face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color color) {
        quad(vertex(a, normal, color), vertex(b, normal, color), vertex(c, normal, color), vertex(d, normal, color));
    }

    // Sweeps the cross-section edge from a(i) to b(i) along frames[from..to]; its normal is the
    // edge turned a quarter to the right of its direction (counter-clockwise outlines face out).
    void sweep(const std::vector<Frame>& frames, int from, int to, const std::function<Vec2(int)>& a,
               const std::function<Vec2(int)>& b, const Paint& paint) {
        if (from >= to) return;
        struct Ends {
            std::uint32_t a, b;
        };
        auto endsAt = [&](int i) {
            const Frame& frame = frames[std::size_t(i)];
            const Vec2 d = b(i) - a(i);
            const Vec3 normal = frame.right * d.y - frame.up * d.x;
            const auto along = float(frame.distance);
            return Ends{vertex(frame.at(a(i)), normal, paint.color, {along, float(paint.acrossA), paint.pattern}),
                        vertex(frame.at(b(i)), normal, paint.color, {along, float(paint.acrossB), paint.pattern})};
        };
        Ends last = endsAt(from);
        for (int i = from; i < to; ++i) {
            const Ends next = endsAt(i + 1);
            quad(last.a, last.b, next.b, next.a);
            last = next;
        }
    }

private:
    Mesh& mesh_;
};

std::function<Vec2(int)> fixed(Vec2 p) {
    return [p](int) { return p; };
}
// A colour and the pattern over it.
struct Finish {
    Color color;
    SurfacePattern pattern = SurfacePattern::None;
};

// A slab: surface on top (edges at both sides), sides, underside. The underside lies `depth(i)`
// below the surface, so a ramp's skirt can reach down to the ground.
void slab(MeshWriter& out, const std::vector<Frame>& frames, int from, int to, double width, Finish surface,
          Finish edge, const std::function<double(int)>& depth, Color side) {
    const double h = width / 2;
    const double inner = h - std::min(kKerbWidth, width / 4);
    auto bottom = [&](double u) { return [u, &depth](int i) { return Vec2(u, -depth(i)); }; };
    out.sweep(frames, from, to, bottom(-h), bottom(h), {side});
    out.sweep(frames, from, to, bottom(h), fixed({h, 0}), {side});
    out.sweep(frames, from, to, fixed({h, 0}), fixed({inner, 0}), {edge.color, edge.pattern, h, inner});
    out.sweep(frames, from, to, fixed({inner, 0}), fixed({-inner, 0}), {surface.color, surface.pattern, inner, -inner});
    out.sweep(frames, from, to, fixed({-inner, 0}), fixed({-h, 0}), {edge.color, edge.pattern, -inner, -h});
    out.sweep(frames, from, to, fixed({-h, 0}), bottom(-h), {side});
}

// Closes a slab's end with a face across it; `outward` is +1 at its far end, -1 at its near end.
void slabEnd(MeshWriter& out, const Frame& frame, double width, double depth, double outward, Color color) {
    const double h = width / 2;
    const Vec3 forward = glm::cross(frame.right, frame.up);
    out.face(frame.at({-h, 0}), frame.at({h, 0}), frame.at({h, -depth}), frame.at({-h, -depth}), forward * outward,
             color);
}

// A wall along an arc of the cross-section around `centre`, from `fromDegrees` to `toDegrees`
// (0 straight below the centre, growing towards the right), inner surface facing the centre. Its
// inner and outer surfaces carry `panels`, one facet wide.
void arcWall(MeshWriter& out, const std::vector<Frame>& frames, int from, int to, Vec2 centre, double radius,
             double fromDegrees, double toDegrees, Color color, SurfacePattern panels) {
    auto point = [&](double degrees, double r) {
        const double a = degrees * kPi / 180.0;
        return centre + Vec2(std::sin(a), -std::cos(a)) * r;
    };
    const double outer = radius + kWallThickness;
    for (int k = 0; k < kArcSteps; ++k) {
        const double a0 = fromDegrees + (toDegrees - fromDegrees) * k / kArcSteps;
        const double a1 = fromDegrees + (toDegrees - fromDegrees) * (k + 1) / kArcSteps;
        // Growing angles run counter-clockwise round the centre seen along the road, so the
        // outer surface follows them and the inner one runs back.
        out.sweep(frames, from, to, fixed(point(a1, radius)), fixed(point(a0, radius)),
                  {color, panels, k + 1.0, double(k)});
        out.sweep(frames, from, to, fixed(point(a0, outer)), fixed(point(a1, outer)),
                  {color, panels, double(k), k + 1.0});
    }
    out.sweep(frames, from, to, fixed(point(fromDegrees, radius)), fixed(point(fromDegrees, outer)), {color});
    out.sweep(frames, from, to, fixed(point(toDegrees, outer)), fixed(point(toDegrees, radius)), {color});
}

// Black and white squares across the road, lying just above it.
void checkerLine(Mesh& mesh, const Frame& frame, double width) {
    constexpr int kColumns = 12;
    const double square = width / kColumns;
    const Vec3 forward = glm::cross(frame.right, frame.up);
    const double yaw = std::atan2(forward.x, forward.z);
    const engine::Quat turn = engine::quatFromEuler({0.0, yaw * 180.0 / kPi, 0.0});
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const Vec3 at = frame.origin + frame.right * (-width / 2 + square * (column + 0.5)) +
                            forward * (square * (row - 0.5)) + Vec3(0, 0.03, 0);
            mesh.append(Mesh::plane({square, square}, (row + column) % 2 == 0 ? kBlack : kWhite), at, turn);
        }
}

bool isRoad(SegmentKind kind) { return kind != SegmentKind::Gap; }

}  // namespace

TrackLook trackLook(int level) {
    TrackLook look;
    struct Tint {
        Color tube, halfPipe, water, kerb;
    };
    // Three tiers, as the menu's pages group the levels: sunny, dusk, night.
    static const Tint kTiers[] = {
        {{0.3f, 0.55f, 0.85f, 1}, {0.2f, 0.7f, 0.45f, 1}, {0.1f, 0.4f, 0.65f, 1}, {0.8f, 0.12f, 0.1f, 1}},
        {{0.7f, 0.35f, 0.75f, 1}, {0.85f, 0.55f, 0.2f, 1}, {0.12f, 0.3f, 0.5f, 1}, {0.1f, 0.35f, 0.8f, 1}},
        {{0.85f, 0.25f, 0.3f, 1}, {0.5f, 0.3f, 0.8f, 1}, {0.05f, 0.15f, 0.3f, 1}, {0.95f, 0.75f, 0.1f, 1}},
    };
    const Tint& tint = kTiers[std::clamp(level / 5, 0, 2)];
    look.tube = tint.tube;
    look.halfPipe = tint.halfPipe;
    look.water = tint.water;
    look.kerb = tint.kerb;
    return look;
}

double seaLevelOf(const game::DrivingLine& line) { return line.track().water.value_or(line.lowest() - 30.0); }

TrackMeshes buildTrackMeshes(const game::DrivingLine& drivingLine, const TrackLook& look) {
    // The run-out after the end point keeps a car that arrives fast on the road.
    game::TrackDescription extended = drivingLine.track();
    game::Segment runOut;
    runOut.length = kRunOutLength;
    extended.segments.push_back(runOut);
    const game::DrivingLine line = game::DrivingLine::build(extended);
    const auto& points = line.points();
    std::vector<Frame> frames;
    frames.reserve(points.size());
    for (const game::LinePoint& p : points) frames.push_back(frameOf(p));

    Mesh solid;
    Mesh scenery;
    MeshWriter out(solid);
    const double width = extended.width;
    const auto thickness = [](int) { return kSlabThickness; };
    const auto& segments = extended.segments;
    const Finish kerbs{look.kerb, SurfacePattern::Kerb};
    for (int s = 0; s < int(segments.size()); ++s) {
        const game::Segment& segment = segments[std::size_t(s)];
        const int from = line.firstPointOf(s);
        const int to = line.lastPointOf(s);
        const bool roadBefore = s > 0 && isRoad(segments[std::size_t(s - 1)].kind);
        const bool roadAfter = s + 1 < int(segments.size()) && isRoad(segments[std::size_t(s + 1)].kind);
        double deckWidth = width;
        switch (segment.kind) {
            case SegmentKind::Gap: continue;
            case SegmentKind::Ramp: {
                // The skirt reaches down to the ramp's foot, so the ramp stands as a solid wedge.
                const double foot = points[std::size_t(from)].position.y - kSlabThickness;
                const auto skirt = [&points, foot](int i) { return points[std::size_t(i)].position.y - foot; };
                const Finish chevrons{look.ramp, SurfacePattern::WarningStripes};
                slab(out, frames, from, to, width, chevrons, chevrons, skirt, look.side);
                slabEnd(out, frames[std::size_t(to)], width, skirt(to), 1.0, look.side);
                break;
            }
            case SegmentKind::Bridge:
                deckWidth = segment.width;
                slab(out, frames, from, to, deckWidth, {look.bridge}, {look.edge}, thickness, look.side);
                break;
            case SegmentKind::HalfPipe: {
                const double r = segment.radius;
                arcWall(out, frames, from, to, {0.0, r}, r, -90.0, 90.0, look.halfPipe, SurfacePattern::PipePanels);
                deckWidth = 2 * r;
                break;
            }
            case SegmentKind::Tube: {
                slab(out, frames, from, to, width, {look.road}, kerbs, thickness, look.side);
                // The ring stands on the road's edges and closes over it.
                const double half = width / 2;
                const double opening = std::asin(std::min(1.0, half / kTubeRadius)) * 180.0 / kPi;
                const double centre = std::sqrt(kTubeRadius * kTubeRadius - half * half);
                arcWall(out, frames, from, to, {0.0, centre}, kTubeRadius, opening, 360.0 - opening, look.tube,
                        SurfacePattern::TubePanels);
                break;
            }
            default: slab(out, frames, from, to, width, {look.road}, kerbs, thickness, look.side); break;
        }
        if (segment.kind != SegmentKind::HalfPipe && segment.kind != SegmentKind::Ramp) {
            if (!roadBefore) slabEnd(out, frames[std::size_t(from)], deckWidth, kSlabThickness, -1.0, look.side);
            if (!roadAfter) slabEnd(out, frames[std::size_t(to)], deckWidth, kSlabThickness, 1.0, look.side);
        }
    }

    // Pillars down to the sea, except where a lower stretch of road passes beneath.
    const double floor = seaLevelOf(drivingLine);
    double nextPillar = kPillarSpacing / 2;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const game::LinePoint& p = points[i];
        if (p.distance < nextPillar || !isRoad(segments[std::size_t(p.segment)].kind)) continue;
        nextPillar = p.distance + kPillarSpacing;
        const double top = p.position.y - kSlabThickness;
        if (top - floor < 1.0) continue;
        const bool over = std::any_of(points.begin(), points.end(), [&](const game::LinePoint& q) {
            const double dx = q.position.x - p.position.x, dz = q.position.z - p.position.z;
            return q.position.y < top - 1.0 && dx * dx + dz * dz < 100.0;
        });
        if (over) continue;
        const double height = top - floor;
        scenery.append(Mesh::box({kPillarSize, height, kPillarSize}, look.side),
                       {p.position.x, floor + height / 2, p.position.z});
    }

    // Start line where the car stands, finish line at the end point.
    const double carStart = 20.0;
    checkerLine(scenery, frameOf(line.at(carStart)), width);
    checkerLine(scenery, frameOf(drivingLine.points().back()), width);

    solid.recalculateBounds();
    scenery.recalculateBounds();
    return {std::make_shared<const Mesh>(std::move(solid)), std::make_shared<const Mesh>(std::move(scenery))};
}

}  // namespace scenes
