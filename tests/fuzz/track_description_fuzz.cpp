// Fuzz target: any text as a level's track description (a mod folder's file). It must be read or
// refused with an error naming the file, never abort or grow past what a level can use; what it
// reads keeps within the track limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/track.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto track = game::parseTrack(std::string_view(reinterpret_cast<const char*>(data), size), "t.track");
    if (!track) {
        if (!track.error().starts_with("t.track")) __builtin_trap();
        return 0;
    }
    const game::TrackLimits& limits = game::kTrackLimits;
    if (track->segments.empty() || track->segments.size() > std::size_t(limits.segments)) __builtin_trap();
    if (track->markers.size() > std::size_t(limits.markers)) __builtin_trap();
    double road = 0.0;
    for (const game::Segment& s : track->segments) {
        if (!(s.length > 0.0 && s.length <= limits.segmentLength)) __builtin_trap();
        if (!(std::abs(s.rise) <= limits.rise) || !(std::abs(s.turn) <= limits.curveAngle)) __builtin_trap();
        road += s.length;
    }
    if (road > limits.roadLength) __builtin_trap();
    for (const game::TrackMarker& m : track->markers)
        if (m.segment < 0 || m.segment > int(track->segments.size())) __builtin_trap();
    if (!(std::abs(track->start.position.x) <= limits.coordinate) || !(track->width <= limits.width)) __builtin_trap();
    return 0;
}
