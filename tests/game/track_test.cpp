// Track descriptions: what the reader accepts and refuses, where the pen goes, and the fifteen
// level files of the asset folder (each reaches its end point, facing the way the level set-up
// turns it, above the fail volume that lies under it).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/files.h"
#include "game/driving_line.h"
#include "game/level_setup.h"
#include "game/track.h"
#include "game/track_lines.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Vec3;

// Follows a track from its text to the road. parseTrack turns the text into segments or one error
// message, and DrivingLine::build runs a pen through the segments, leaving points with distance,
// position, yaw and grade. The reader and pen tests work on text held in the code; the last test
// takes the real level files through TrackLines and compares them with the level set-up. This
// header starts most texts here, and its two lines fix the line numbers in the expected errors.
constexpr const char* kHeader = "start 0 0 0 yaw 90\nwidth 12\n";

TEST(TrackReader, ReadsEverySegmentKind) {
    const auto track = game::parseTrack(
        "# a comment\n"
        "name  Two words  \n"
        "start -20 0 0 yaw 90\n"
        "width 10\n"
        "water -4\n"
        "straight 100\n"
        "slope 50 -3\n"
        "curve left 90 40 2 speed 12\n"
        "ramp 20 2\n"
        "gap 15 1\n"
        "tube 60 3\n"
        "halfpipe 40\n"
        "bridge 30 4\n",
        "t.track");
    // Stops here on a refusal, since the lines below read through the track; the reader's message
    // is printed.
    ASSERT_TRUE(track) << track.error();
    // The blanks around the name are dropped, the one inside it stays.
    EXPECT_EQ(track->name, "Two words");
    EXPECT_EQ(track->start.position, Vec3(-20, 0, 0));
    EXPECT_EQ(track->width, 10.0);
    EXPECT_EQ(track->water, -4.0);
    // Comment, name, start, width and water lines make no segment, so thirteen lines give eight.
    ASSERT_EQ(track->segments.size(), 8u);
    const game::Segment& curve = track->segments[2];
    EXPECT_EQ(curve.kind, game::SegmentKind::Curve);
    // Left turns are negative degrees, right turns positive.
    EXPECT_EQ(curve.turn, -90.0);
    // A curve's length is its arc, radius times angle in radians: 40 * pi / 2, about 62.8. The
    // climb of 2 adds nothing to it.
    EXPECT_NEAR(curve.length, 40 * std::acos(-1.0) / 2, 1e-9);
    EXPECT_EQ(curve.rise, 2.0);
    EXPECT_EQ(curve.speed, 12.0);
    // Counted from 1 over the whole file, with the comment line and the settings included.
    EXPECT_EQ(curve.line, 8);
    EXPECT_EQ(track->segments[4].rise, -1.0);   // a gap drops
    EXPECT_EQ(track->segments[6].radius, 9.0);  // the half-pipe's default
    // A bridge brings its own width in place of the track's 10.
    EXPECT_EQ(track->segments[7].width, 4.0);
}

// A text to put after kHeader, and the whole message it must give, compared word for word.
struct Refusal {
    const char* body;
    const char* error;
};

TEST(TrackReader, RefusesWithFileLineAndReason) {
    const Refusal cases[] = {
        {"straight\n", "t.track:3: 'straight' takes 1 numbers, 0 given"},
        {"straight 10 20\n", "t.track:3: 'straight' takes 1 numbers, 2 given"},
        {"straight ten\n", "t.track:3: 'ten' is not a number"},
        {"straight -5\n", "t.track:3: length must be above 0"},
        {"straight 10 speed 0\n", "t.track:3: speed needs a positive number, not '0'"},
        {"curve up 90 10\n", "t.track:3: 'curve' takes left|right DEGREES RADIUS [RISE]"},
        {"curve left 90 0\n", "t.track:3: a curve's radius must be above 0"},
        {"jump 10\n", "t.track:3: unknown command 'jump'"},
        {"straight 10\ngap 10 1\n", "t.track:4: a gap must follow a ramp"},
        {"ramp 10 1\nstraight 10\n", "t.track:4: a ramp must be followed by a gap"},
        {"ramp 10 -1\n", "t.track:3: a ramp's rise must be above 0"},
        {"ramp 10 1\ngap 10 -1\n", "t.track:4: a gap's drop must not be below 0"},
        {"ramp 10 1\ngap 10 1\n", "t.track: the track must not end in a gap"},
        {"landing 10\n", "t.track:3: 'landing' takes 2 numbers, 1 given"},
        {"landing 10 0\n", "t.track:3: a landing's drop must be above 0"},
        {"", "t.track: no segments"},
    };
    for (const Refusal& c : cases) {
        const auto track = game::parseTrack(std::string(kHeader) + c.body, "t.track");
        EXPECT_EQ(track.error(), c.error) << c.body;
    }
    // These two go without kHeader, because the start line itself is what is missing or
    // incomplete.
    EXPECT_EQ(game::parseTrack("width 10\nstraight 1\n", "t.track").error(), "t.track: no 'start' line");
    EXPECT_EQ(game::parseTrack("start 0 0 0\nstraight 1\n", "t.track").error(),
              "t.track:1: 'start' takes X Y Z yaw DEGREES");
}

// A mod's level file is outside input: sizes past what a level can use are refused with the file
// and line, before anything is built from them (these lines used to take gigabytes or end in
// bad_alloc).
TEST(TrackReader, RefusesSizesPastWhatALevelCanUse) {
    // The limits also hold for derived values: in 'curve left 700 1900' both numbers are within
    // their own limits, but the arc is 1900 * 700 * pi / 180, about 23200 metres, and is refused
    // as a length.
    const Refusal cases[] = {
        {"straight 1e8\n", "t.track:3: a segment's length must be at most 5000"},
        {"straight 5e6\n", "t.track:3: a segment's length must be at most 5000"},
        {"curve right 1e9 120\n", "t.track:3: a curve's angle must be at most 720"},
        {"curve left 90 1e7\n", "t.track:3: a curve's radius must be at most 2000"},
        {"curve left 700 1900\n", "t.track:3: a segment's length must be at most 5000"},
        {"slope 100 -600\n", "t.track:3: a segment's rise or drop must be at most 500 below 0"},
        {"ramp 10 1\ngap 10 1e300\nstraight 1\n", "t.track:4: a segment's rise or drop must be at most 500 below 0"},
        {"halfpipe 60 1e5\n", "t.track:3: a half-pipe's radius must be at most 100"},
        {"bridge 60 200\n", "t.track:3: a bridge's width must be at most 100"},
        {"straight 10 speed 1e9\n", "t.track:3: a speed must be at most 200"},
        {"fall 1e300 1e300\nstraight 10\n", "t.track:3: a fall's length must be at most 5000"},
        {"fall 100 1e300\nstraight 10\n", "t.track:3: a fall's depth must be at most 1000"},
        {"width 1e6\nstraight 10\n", "t.track:3: width must be at most 100"},
        {"water -1e9\nstraight 10\n", "t.track:3: the water's height must be at most 100000 below 0"},
    };
    for (const Refusal& c : cases) {
        const auto track = game::parseTrack(std::string(kHeader) + c.body, "t.track");
        EXPECT_EQ(track.error(), c.error) << c.body;
    }
    EXPECT_EQ(game::parseTrack("start 1e9 0 0 yaw 0\nstraight 1\n", "t.track").error(),
              "t.track:1: a coordinate must be at most 100000");
    EXPECT_EQ(game::parseTrack("start 0 0 0 yaw 1e300\nstraight 1\n", "t.track").error(),
              "t.track:1: a heading must be at most 360");

    // Counts and totals: the line past the limit is named; up to it the file reads.
    std::string atLimits = kHeader;
    // 500 times 40 is 20000 metres, so this text sits on the segment limit and the road length
    // limit at once, and both must still be accepted.
    for (int i = 0; i < 500; ++i) atLimits += "straight 40\n";
    for (int i = 0; i < 1000; ++i) atLimits += "spawn\n";
    ASSERT_TRUE(game::parseTrack(atLimits, "t.track"));
    // 2 header lines, 500 segments and 1000 triggers make 1502, so the extra line is 1503. It
    // breaks the length limit too, yet the segment count is what gets reported.
    EXPECT_EQ(game::parseTrack(atLimits + "straight 1\n", "t.track").error(), "t.track:1503: more than 500 segments");
    EXPECT_EQ(game::parseTrack(atLimits + "spawn\n", "t.track").error(), "t.track:1503: more than 1000 trigger lines");
    std::string tooLong = kHeader;
    for (int i = 0; i < 5; ++i) tooLong += "straight 4000\n";
    EXPECT_EQ(game::parseTrack(tooLong + "straight 1\n", "t.track").error(),
              "t.track:8: the road is longer than 20000 metres");
    std::string million = kHeader;
    // 11 bytes a line make about 11 million bytes. The message has no line number and speaks of
    // bytes, not segments, so the size is checked ahead of the segment count.
    for (int i = 0; i < 1000000; ++i) million += "straight 1\n";
    EXPECT_EQ(game::parseTrack(million, "t.track").error(), "t.track: longer than 1048576 bytes");
}

// A landing takes the car where it comes down steepest and eases out flat.
TEST(DrivingLine, LandingsStartSteepAndEndFlat) {
    const auto track =
        game::parseTrack(std::string(kHeader) + "ramp 10 2\ngap 12 1\nlanding 20 4\nstraight 5\n", "t.track");
    ASSERT_TRUE(track) << track.error();
    const game::DrivingLine line = game::DrivingLine::build(*track);
    // Segments count from 0: the ramp is 0, the gap 1 and the landing 2.
    const game::LinePoint& start = line.points()[std::size_t(line.firstPointOf(2))];
    const game::LinePoint& first = line.points()[std::size_t(line.firstPointOf(2)) + 1];
    const game::LinePoint& last = line.points()[std::size_t(line.lastPointOf(2))];
    const double u = (first.distance - start.distance) / 20;  // share of the landing behind the point
    // The grade starts at twice the mean slope, -2 * 4 / 20 = -0.4, and shrinks evenly to 0 at the
    // end; halfway down it is -0.2.
    EXPECT_NEAR(first.grade, -2 * 4.0 / 20 * (1 - u), 1e-9);
    EXPECT_NEAR(last.grade, 0.0, 1e-12);
    EXPECT_NEAR(last.position.y, 2 - 1 - 4, 1e-9);
    // Up 2, down 1 and down 4 end at -3, and the straight behind the landing stays at that height.
    EXPECT_NEAR(line.lowest(), -3.0, 1e-9);
}

TEST(DrivingLine, FollowsThePen) {
    const auto track = game::parseTrack(std::string(kHeader) +
                                            "straight 10\n"
                                            "curve right 90 20\n"  // +X to -Z
                                            "slope 30 6\n"
                                            "ramp 10 2\n"
                                            "gap 12 5\n"
                                            "curve left 180 10 -4\n",  // -Z to +Z, moving -X... then
                                        "t.track");
    ASSERT_TRUE(track) << track.error();
    const game::DrivingLine line = game::DrivingLine::build(*track);
    // Gives the point where the pen finishes a segment, by the segment's index.
    const auto pointAt = [&](int segmentEnd) { return line.points()[std::size_t(line.lastPointOf(segmentEnd))]; };
    EXPECT_NEAR(glm::distance(pointAt(0).position, Vec3(10, 0, 0)), 0.0, 1e-9);
    // Yaw 90 heads along +X, so a right turn of radius 20 from (10, 0, 0) goes round (10, 0, -20)
    // and leaves at (30, 0, -20).
    EXPECT_NEAR(glm::distance(pointAt(1).position, Vec3(30, 0, -20)), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(pointAt(1).yaw, 180.0);
    // The slope's 30 is measured along the ground: z goes from -20 to -50 whatever the climb.
    EXPECT_NEAR(glm::distance(pointAt(2).position, Vec3(30, 6, -50)), 0.0, 1e-9);
    EXPECT_NEAR(pointAt(2).grade, 0.0, 1e-12);           // slopes ease out
    // Twice the mean slope, 0.4 here, which is the grade at which the car leaves the road.
    EXPECT_NEAR(pointAt(3).grade, 2 * 2.0 / 10, 1e-12);  // ramps are left at their steepest
    EXPECT_NEAR(pointAt(4).position.y, 6 + 2 - 5, 1e-9);
    // Ramp and gap carry z from -50 to -72. A left turn from -Z bends towards +X, and half a
    // circle of radius 10 shifts x by its diameter, 20, leaving z as it was.
    EXPECT_NEAR(glm::distance(pointAt(5).position, Vec3(30 + 20, 3 - 4, -72)), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(line.endPose().yaw, 0.0);
    // Both arcs come to 10 * pi, a quarter turn at radius 20 and a half turn at radius 10. Rises
    // and drops are left out of the length, and the gap counts like road.
    EXPECT_NEAR(line.length(), 10 + 10 * std::acos(-1.0) + 30 + 10 + 12 + 10 * std::acos(-1.0), 1e-9);
    EXPECT_NEAR(line.lowest(), -1.0, 1e-9);
    // The top of the ramp, 6 + 2; the gap after it must not rise above that.
    EXPECT_NEAR(line.highest(), 8.0, 1e-9);
    // Points are about a metre apart and sit exactly on segment boundaries.
    for (std::size_t i = 1; i < line.points().size(); ++i)
        EXPECT_LE(line.points()[i].distance - line.points()[i - 1].distance, 1.0 + 1e-9);
    EXPECT_NEAR(line.at(5.5).position.x, 5.5, 1e-9);
    // The search begins at the curve's first point. The place asked for is about 0.36 from the
    // curve's end, nearer than any other point.
    EXPECT_EQ(line.nearest(Vec3(30.3, 0, -20.2), line.firstPointOf(1)), line.lastPointOf(1));
}

// Needs the headless set-up because the level files are read through engine::Files, which is
// pointed at the asset folder here.
class LevelFiles : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Files::configure({.assetFolder = STUNT_SOURCE_ASSETS, .dataFolder = dataFolder()});
    }
};

// The level set-up moves the end point and the fail volume; each level object's road must meet
// the first and stay above the second.
TEST_F(LevelFiles, EveryLevelReachesItsEndPointAboveItsBoundary) {
    for (int level = 0; level < game::kLevelCount; ++level) {
        // Names the level in every failure, since the same checks run for each one.
        SCOPED_TRACE("level " + std::to_string(level));
        const game::LevelSetup& setup = *game::levelSetup(level);
        const auto line = game::TrackLines::of(setup.levelObject);
        // A level without a line ends the whole test, so the levels after it go unchecked.
        ASSERT_TRUE(line);
        const game::Pose end = line->endPose();
        // The car stands half a metre above the road.
        EXPECT_LT(glm::distance(end.position + Vec3(0, 0.5, 0), setup.endPoint), 1.0);
        // Curves add up without wrapping, so the yaw is brought into 0 to 360 first: -90 becomes
        // 270 and 450 becomes 90. One added turn is enough only for a yaw above -360.
        EXPECT_NEAR(std::fmod(end.yaw + 360.0, 360.0), setup.endYaw, 1e-6);
        EXPECT_NEAR(glm::distance(line->points().front().position, Vec3(-20, 0, 0)), 0.0, 1e-9);
        EXPECT_DOUBLE_EQ(line->points().front().yaw, 90.0);
        // A level without a boundary height of its own uses kBoundaryHeight. The road's lowest
        // point must be more than 5 above it, so that driving there does not count as a fall.
        EXPECT_GT(line->lowest(), setup.boundaryY.value_or(game::kBoundaryHeight) + 5.0);
    }
}

}  // namespace
