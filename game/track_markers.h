// TrackMarker: a piece of a level's trigger content, written between the segments of its track
// description and standing where the pen is at that line (the start of the next segment):
//
//     spawn                     a spawn volume across the road: car resets come back here
//     stunt start               a stunt start volume across the road (slow motion, stunt camera)
//     stunt end [AHEAD]         a stunt end volume across the road, AHEAD metres (default 0) further
//                               along it: just past where the car comes down, so the slow motion
//                               ends soon after the landing
//     fall LENGTH [DEPTH]       a fall volume under the next LENGTH metres of road, DEPTH metres
//                               (default 6) below its lowest point and reaching well beside it
//     spikes left|right         a spike strip on that half of the road (the centre stays clear)
//     boost left|right|centre MAX   a boost pickup facing along the road; MAX is the field of view
//                               (degrees) it widens the view to
//     creatures left|right      the water's animals and hazards, on the water beside the road
//
// The track loader hands these lines to readMarker; the level content builder places them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace game {

enum class MarkerKind { Spawn, StuntStart, StuntEnd, Fall, Spikes, Boost, Creatures };

struct TrackMarker {
    MarkerKind kind = MarkerKind::Spawn;
    int segment = 0;      // the segment it stands at the start of (== count: the road's end)
    double side = 0.0;    // spikes, boosts and creatures: -1 left, 1 right, 0 centre
    double length = 0.0;  // fall: metres of road it lies under
    double depth = 6.0;   // fall: metres below the road's lowest point there
    double ahead = 0.0;   // stunt end: metres along the road past where the line stands
    int fieldOfView = 0;  // boost: Max
    int line = 0;         // where it stands in the file
};

// True when `command` starts a marker line.
bool isMarker(std::string_view command);

// Reads a marker line's words (the command first); `prefix` starts every error text.
engine::Result<TrackMarker> readMarker(const std::vector<std::string_view>& words, std::string_view prefix);

}  // namespace game
