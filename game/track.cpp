/*
 * Turns the text of a level's track into a TrackDescription, or into an error that names the
 * source and, for a faulty line, its number. loadTrack reads the asset and parseTrack goes through
 * it line by line, stopping at the first error. Each line is cut at '#', split into words and
 * handed to the reader for its command; values are checked for form first and against kTrackLimits
 * afterwards. Segments and markers are kept in separate lists in file order, and rules about
 * neighbouring segments are checked as each one is added.
 */
#include "game/track.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/files.h"
#include "engine/words.h"
#include "game/track_markers.h"

namespace game {

namespace {

// Used when the line leaves out its second number.
constexpr double kDefaultBridgeWidth = 5.0;
constexpr double kDefaultHalfPipeRadius = 9.0;

// The whole word must be consumed, so "12x" fails although its first two characters are a number.
// from_chars also accepts "inf" and "nan", which isfinite turns away; a leading '+' is not
// accepted.
bool number(std::string_view word, double& value) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size() && std::isfinite(value);
}

// Reads one line's words; every failure says what the line should have held.
class LineReader {
public:
    // The words are views, so the text they point into must outlive the reader. At least one word
    // is required, since command() reads the first without a test; parseTrack skips blank lines
    // before it builds a reader.
    LineReader(std::vector<std::string_view> words, std::string prefix)
        : words_(std::move(words)), prefix_(std::move(prefix)) {}

    std::string_view command() const { return words_[0]; }
    std::size_t count() const { return words_.size(); }
    std::string_view word(std::size_t i) const { return words_[i]; }
    engine::Error error(const std::string& what) const { return engine::fail(prefix_ + what); }

    // Numbers at `first`..; `minimum` of them required, up to `maximum`, then an optional "speed V".
    std::optional<engine::Error> numbers(std::size_t minimum, std::size_t maximum, std::vector<double>& out,
                                         std::optional<double>& speed, std::size_t first = 1) const {
        // The speed pair is taken off the end before counting, so it never counts towards the
        // numbers. "straight 40 speed 12" has four words; `end` drops to 2 and one number is left.
        std::size_t end = words_.size();
        if (end >= 2 && words_[end - 2] == "speed") {
            double v = 0.0;
            if (!number(words_[end - 1], v) || v <= 0.0)
                return error("speed needs a positive number, not '" + std::string(words_[end - 1]) + "'");
            speed = v;
            end -= 2;
        }
        // Unsigned, so `end` must not fall below `first`. It cannot, because the callers have
        // already matched the words before `first` to a command or a side, and none of those is
        // "speed".
        const std::size_t given = end - first;
        if (given < minimum || given > maximum) {
            const std::string range = minimum == maximum ? std::to_string(minimum)
                                                         : std::to_string(minimum) + " to " + std::to_string(maximum);
            return error(engine::quoted(command()) + " takes " + range + " numbers, " + std::to_string(given) +
                         " given");
        }
        for (std::size_t i = first; i < end; ++i) {
            double v = 0.0;
            if (!number(words_[i], v)) return error(engine::quoted(words_[i]) + " is not a number");
            out.push_back(v);
        }
        return std::nullopt;
    }

private:
    std::vector<std::string_view> words_;
    std::string prefix_;
};

std::optional<engine::Error> readPose(const LineReader& line, Pose& pose) {
    // "start X Y Z yaw A"
    if (line.count() != 6 || line.word(4) != "yaw")
        return line.error(engine::quoted(line.command()) + " takes X Y Z yaw DEGREES");
    double v[4];
    for (int i = 0; i < 4; ++i) {
        // Words 1 to 3 are the coordinates; the fourth value is word 5, because word 4 is "yaw"
        // itself.
        const std::string_view word = line.word(i < 3 ? std::size_t(i + 1) : 5);
        if (!number(word, v[i])) return line.error(engine::quoted(word) + " is not a number");
    }
    pose.position = {v[0], v[1], v[2]};
    pose.yaw = v[3];
    return std::nullopt;
}

std::optional<engine::Error> positive(const LineReader& line, double value, const char* what) {
    if (value > 0.0) return std::nullopt;
    return line.error(std::string(what) + " must be above 0");
}

std::string limitText(double limit) {
    char text[32];
    // %g writes a limit of 500 as "500", where std::to_string would give "500.000000".
    std::snprintf(text, sizeof text, "%g", limit);
    return text;
}

// A value of at most `limit` either way (kTrackLimits).
std::optional<engine::Error> within(const LineReader& line, double value, double limit, const char* what) {
    if (std::abs(value) <= limit) return std::nullopt;
    // With a limit of 500, a value of -600 is reported as "must be at most 500 below 0".
    return line.error(std::string(what) + " must be at most " + limitText(limit) + (value < 0.0 ? " below 0" : ""));
}

std::optional<engine::Error> poseWithin(const LineReader& line, const Pose& pose) {
    const double coordinates[] = {pose.position.x, pose.position.y, pose.position.z};
    for (double c : coordinates)
        if (auto error = within(line, c, kTrackLimits.coordinate, "a coordinate")) return error;
    return within(line, pose.yaw, kTrackLimits.yaw, "a heading");
}

// Every size a segment gives, against kTrackLimits.
std::optional<engine::Error> segmentWithin(const LineReader& line, const Segment& segment) {
    // A curve's length is computed from its angle and radius, so these are tested before the
    // length. The error then names a number that stands on the line.
    if (segment.kind == SegmentKind::Curve) {
        if (auto error = within(line, segment.turn, kTrackLimits.curveAngle, "a curve's angle")) return error;
        if (auto error = within(line, segment.radius, kTrackLimits.radius, "a curve's radius")) return error;
    }
    // A half-pipe's radius is held to the width limit, not to the larger-scale check that curves
    // get.
    if (segment.kind == SegmentKind::HalfPipe)
        if (auto error = within(line, segment.radius, kTrackLimits.width, "a half-pipe's radius")) return error;
    if (auto error = within(line, segment.length, kTrackLimits.segmentLength, "a segment's length")) return error;
    if (auto error = within(line, segment.rise, kTrackLimits.rise, "a segment's rise or drop")) return error;
    if (auto error = within(line, segment.width, kTrackLimits.width, "a bridge's width")) return error;
    if (segment.speed) return within(line, *segment.speed, kTrackLimits.speed, "a speed");
    return std::nullopt;
}

std::optional<engine::Error> readSegment(const LineReader& line, Segment& segment) {
    const std::string_view command = line.command();
    std::vector<double> v;
    std::optional<engine::Error> error;
    if (command == "straight" || command == "bridge" || command == "tube" || command == "halfpipe" ||
        command == "slope" || command == "ramp" || command == "gap" || command == "landing") {
        const bool twoRequired = command == "slope" || command == "ramp" || command == "gap" || command == "landing";
        // This gives exactly one number for "straight", one or two for "bridge", "tube" and
        // "halfpipe", and exactly two for the rest. Once it succeeds, v[0] exists.
        error = line.numbers(twoRequired ? 2 : 1, command == "straight" ? 1 : 2, v, segment.speed);
        if (error) return error;
        if ((error = positive(line, v[0], "length"))) return error;
        segment.length = v[0];
        // The 0 stands for a missing rise, which leaves a tube level. Bridge and half-pipe look at
        // v.size() instead, so that a written 0 is rejected and not replaced by the default.
        const double second = v.size() > 1 ? v[1] : 0.0;
        if (command == "straight") {
            segment.kind = SegmentKind::Straight;
        } else if (command == "slope") {
            segment.kind = SegmentKind::Slope;
            segment.rise = second;
        } else if (command == "ramp") {
            segment.kind = SegmentKind::Ramp;
            segment.rise = second;
            if ((error = positive(line, second, "a ramp's rise"))) return error;
        } else if (command == "gap") {
            segment.kind = SegmentKind::Gap;
            if (second < 0.0) return line.error("a gap's drop must not be below 0");
            // Drops are written as positive numbers but stored as negative rises: "gap 12 3" gives
            // length 12 and rise -3. A gap may drop by 0, while a landing must drop by more.
            segment.rise = -second;
        } else if (command == "landing") {
            segment.kind = SegmentKind::Landing;
            if ((error = positive(line, second, "a landing's drop"))) return error;
            segment.rise = -second;
        } else if (command == "tube") {
            segment.kind = SegmentKind::Tube;
            segment.rise = second;
        } else if (command == "halfpipe") {
            segment.kind = SegmentKind::HalfPipe;
            segment.radius = v.size() > 1 ? second : kDefaultHalfPipeRadius;
            if ((error = positive(line, segment.radius, "a half-pipe's radius"))) return error;
        } else {
            segment.kind = SegmentKind::Bridge;
            segment.width = v.size() > 1 ? second : kDefaultBridgeWidth;
            if ((error = positive(line, segment.width, "a bridge's width"))) return error;
        }
        return std::nullopt;
    }
    if (command == "curve") {
        // The count is tested first because word(1) does not check its index. The side is not a
        // number, so the numbers are read from word 2.
        if (line.count() < 2 || (line.word(1) != "left" && line.word(1) != "right"))
            return line.error("'curve' takes left|right DEGREES RADIUS [RISE]");
        error = line.numbers(2, 3, v, segment.speed, 2);
        if (error) return error;
        if ((error = positive(line, v[0], "a curve's angle"))) return error;
        if ((error = positive(line, v[1], "a curve's radius"))) return error;
        segment.kind = SegmentKind::Curve;
        // The sign carries the side: right is positive, left negative. The angle on the line must
        // itself be above 0, so "left -90" is no way to write a right turn.
        segment.turn = line.word(1) == "right" ? v[0] : -v[0];
        segment.radius = v[1];
        // Arc length is radius times the angle in radians, acos(-1) being pi. "curve left 90 20"
        // gives a turn of -90 and a length of 20 * 90 * pi / 180, about 31.4.
        segment.length = v[1] * v[0] * std::acos(-1.0) / 180.0;
        segment.rise = v.size() > 2 ? v[2] : 0.0;
        return std::nullopt;
    }
    return line.error("unknown command '" + std::string(command) + "'");
}

}  // namespace

engine::Result<TrackDescription> parseTrack(std::string_view text, std::string_view source) {
    // Tested before any line is read, which bounds the work done on an oversized text.
    if (text.size() > kTrackLimits.textBytes)
        return engine::fail(std::string(source) + ": longer than " + std::to_string(kTrackLimits.textBytes) + " bytes");
    TrackDescription track;
    double roadLength = 0.0;
    bool haveStart = false;
    int lineNumber = 0;
    std::size_t position = 0;
    // A last line without a newline ends at text.size(), and `position` then moves one past it,
    // which ends the loop. Text that ends in a newline gives one more, empty line, which is
    // skipped.
    while (position <= text.size()) {
        const std::size_t newline = std::min(text.find('\n', position), text.size());
        std::string_view raw = text.substr(position, newline - position);
        position = newline + 1;
        ++lineNumber;
        // The comment goes before the words are split, so a '#' cannot be part of a name either.
        if (const std::size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        auto lineWords = engine::words(raw);
        if (lineWords.empty()) continue;
        const LineReader line(std::move(lineWords), std::string(source) + ":" + std::to_string(lineNumber) + ": ");
        const std::string_view command = line.command();
        std::optional<engine::Error> error;
        if (command == "name") {
            // Taken from the raw line, not from its words, so that spaces inside the name survive.
            // Only blanks can stand before the command, so the first "name" found is the command
            // itself.
            std::string_view rest = raw.substr(raw.find("name") + 4);
            const std::size_t first = rest.find_first_not_of(" \t\r");
            if (first == std::string_view::npos) return line.error("'name' needs a name");
            rest = rest.substr(first);
            track.name = std::string(rest.substr(0, rest.find_last_not_of(" \t\r") + 1));
        } else if (command == "start") {
            error = readPose(line, track.start);
            if (!error) error = poseWithin(line, track.start);
            haveStart = true;
        } else if (command == "width" || command == "water") {
            std::vector<double> v;
            std::optional<double> unused;
            error = line.numbers(1, 1, v, unused);
            // numbers() accepts a speed after any command, so "width 8 speed 3" has to be turned
            // away here.
            if (!error && unused) error = line.error(engine::quoted(command) + " takes no speed");
            if (!error && command == "width") {
                error = positive(line, v[0], "width");
                if (!error) error = within(line, v[0], kTrackLimits.width, "width");
                track.width = v[0];
            } else if (!error) {
                error = within(line, v[0], kTrackLimits.coordinate, "the water's height");
                track.water = v[0];
            }
        } else if (isMarker(command)) {
            // Split again because the first list of words was moved into `line`.
            auto marker = readMarker(engine::words(raw), std::string(source) + ":" + std::to_string(lineNumber) + ": ");
            if (!marker) return engine::fail(marker.error());
            // Tested before the marker is added, so exactly the permitted number fits.
            if (track.markers.size() >= std::size_t(kTrackLimits.markers))
                return line.error("more than " + std::to_string(kTrackLimits.markers) + " trigger lines");
            if (auto far = within(line, marker->length, kTrackLimits.segmentLength, "a fall's length")) return *far;
            if (auto deep = within(line, marker->depth, kTrackLimits.fallDepth, "a fall's depth")) return *deep;
            // The count of segments so far is the index of the next one, so a marker belongs to
            // the segment written after it. A marker below the last segment gets an index equal to
            // the number of segments.
            marker->segment = int(track.segments.size());
            marker->line = lineNumber;
            track.markers.push_back(*marker);
        } else {
            Segment segment;
            segment.line = lineNumber;
            error = readSegment(line, segment);
            if (!error) error = segmentWithin(line, segment);
            if (!error && track.segments.size() >= std::size_t(kTrackLimits.segments))
                error = line.error("more than " + std::to_string(kTrackLimits.segments) + " segments");
            // The addition happens inside the condition, so a segment already in error adds
            // nothing. Gaps count towards the road's length like every other segment.
            if (!error && (roadLength += segment.length) > kTrackLimits.roadLength)
                error = line.error("the road is longer than " + limitText(kTrackLimits.roadLength) + " metres");
            if (!error) {
                // Ramp and gap are tied in both directions: whatever follows a ramp must be a gap,
                // and a gap is accepted only after a ramp. Markers are kept in their own list, so
                // a trigger line between the two does not part them.
                if (!track.segments.empty() && track.segments.back().kind == SegmentKind::Ramp &&
                    segment.kind != SegmentKind::Gap)
                    error = line.error("a ramp must be followed by a gap");
                else if (segment.kind == SegmentKind::Gap &&
                         (track.segments.empty() || track.segments.back().kind != SegmentKind::Ramp))
                    error = line.error("a gap must follow a ramp");
                else
                    track.segments.push_back(segment);
            }
        }
        // The branches that set `error` may have stored a value already; returning here discards
        // the half-filled track.
        if (error) return *error;
    }
    // These faults concern the text as a whole, so the prefix has no line number.
    const std::string prefix = std::string(source) + ": ";
    if (!haveStart) return engine::fail(prefix + "no 'start' line");
    if (track.segments.empty()) return engine::fail(prefix + "no segments");
    // The loop notices a ramp without a gap only when another segment follows, so a ramp at the
    // very end is caught here.
    if (track.segments.back().kind == SegmentKind::Ramp)
        return engine::fail(prefix + "a ramp must be followed by a gap");
    if (track.segments.back().kind == SegmentKind::Gap) return engine::fail(prefix + "the track must not end in a gap");
    return track;
}

std::string trackAssetName(int level) {
    char name[32];
    // Level 3 gives "levels/level_03.track". Two digits are a minimum, so 100 keeps all three, and
    // even the longest int fits in the 32 characters.
    std::snprintf(name, sizeof name, "levels/level_%02d.track", level);
    return name;
}

engine::Result<TrackDescription> loadTrack(int level) {
    const std::string name = trackAssetName(level);
    auto text = engine::Files::readText(engine::Folder::Assets, name);
    if (!text) return engine::fail(text.error());
    // The asset name serves as the source, so an error begins like "levels/level_03.track:12: ".
    return parseTrack(*text, name);
}

}  // namespace game
