/*
 * Turns the words of one marker line into a TrackMarker, or into an error that begins with the
 * caller's prefix. The caller asks isMarker about the first word, then hands the whole line to
 * readMarker, which relies on that answer. number and side convert single words and report failure
 * to readMarker, which picks the error text. The marker's segment and line stay at their defaults
 * here.
 */
#include "game/track_markers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace game {

namespace {
// The whole word must be consumed, so "12m" fails, and so do "inf" and "nan", which from_chars
// accepts. A failed call may already have changed value.
bool number(std::string_view word, double& value) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size() && std::isfinite(value);
}

engine::Error error(std::string_view prefix, const std::string& what) {
    return engine::fail(std::string(prefix) + what);
}

// Centre is a valid 0.0, so callers must test the optional itself apart from the number in it.
std::optional<double> side(std::string_view word) {
    if (word == "left") return -1.0;
    if (word == "right") return 1.0;
    if (word == "centre") return 0.0;
    return std::nullopt;
}
}  // namespace

// Keep this list in step with readMarker's branches: a command named here without a branch there
// would be read as a boost.
bool isMarker(std::string_view command) {
    return command == "spawn" || command == "stunt" || command == "fall" || command == "spikes" || command == "boost" ||
           command == "creatures";
}

// words must not be empty, since words[0] is read unchecked.
engine::Result<TrackMarker> readMarker(const std::vector<std::string_view>& words, std::string_view prefix) {
    TrackMarker marker;
    const std::string_view command = words[0];
    const std::size_t count = words.size();
    if (command == "spawn") {
        if (count != 1) return error(prefix, "'spawn' takes nothing");
        marker.kind = MarkerKind::Spawn;
    } else if (command == "stunt") {
        const bool start = count == 2 && words[1] == "start";
        const bool end = (count == 2 || count == 3) && words[1] == "end";
        if (!start && !end) return error(prefix, "'stunt' takes start, or end [AHEAD]");
        marker.kind = start ? MarkerKind::StuntStart : MarkerKind::StuntEnd;
        // Without the third word, ahead keeps its default of 0.
        if (count == 3 && (!number(words[2], marker.ahead) || marker.ahead < 0.0))
            return error(prefix, "a stunt end's distance ahead must be a number of at least 0");
    } else if (command == "fall") {
        if (count < 2 || count > 3) return error(prefix, "'fall' takes LENGTH [DEPTH]");
        marker.kind = MarkerKind::Fall;
        if (!number(words[1], marker.length) || marker.length <= 0.0)
            return error(prefix, "a fall's length must be a number above 0");
        if (count == 3 && (!number(words[2], marker.depth) || marker.depth <= 0.0))
            return error(prefix, "a fall's depth must be a number above 0");
    } else if (command == "spikes") {
        // A wrong word count gives the same empty result as an unknown side, so one test refuses
        // both; "centre" arrives as 0.0 and is refused too.
        const auto at = count == 2 ? side(words[1]) : std::nullopt;
        if (!at || *at == 0.0) return error(prefix, "'spikes' takes left|right");
        marker.kind = MarkerKind::Spikes;
        marker.side = *at;
    } else if (command == "creatures") {
        const auto at = count == 2 ? side(words[1]) : std::nullopt;
        if (!at || *at == 0.0) return error(prefix, "'creatures' takes left|right");
        marker.kind = MarkerKind::Creatures;
        marker.side = *at;
    } else {
        const auto at = count == 3 ? side(words[1]) : std::nullopt;
        double fov = 0.0;
        // Whole values between 0 and 180 convert to int exactly: 75 passes, 75.5 and 180 do not.
        if (!at || !number(words[2], fov) || fov <= 0.0 || fov >= 180.0 || fov != std::floor(fov))
            return error(prefix, "'boost' takes left|right|centre and a whole field of view below 180");
        marker.kind = MarkerKind::Boost;
        marker.side = *at;
        marker.fieldOfView = int(fov);
    }
    return marker;
}

}  // namespace game
