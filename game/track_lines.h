// TrackLines: the driving line of each level object, read from the asset folder once per launch.
//
// The track builder makes a level's meshes from it, and the autopilot steers along it. A level
// whose description is missing or broken has no line: the reason is logged once and callers get
// null.
//
//     if (auto line = game::TrackLines::of(game::levelSetup(level)->levelObject)) follow(*line);
#pragma once

#include <memory>

#include "game/driving_line.h"

namespace game {

class TrackLines {
public:
    // The line of level object `levelObject` (0..14); null when it cannot be read.
    static std::shared_ptr<const DrivingLine> of(int levelObject);
};

}  // namespace game
