// Level set-up: for each level index, which level object of the gameplay scene is switched on,
// where the end point shared by all levels stands and faces, and where the boundary (the fail
// volume under the map) lies when the level moves it.
// This table is the one home of each level's end pose: the track descriptions give the road alone,
// and a test checks that each level's road reaches its end point.
//
// Positions are the single-precision values of the decimals the table is written in. Levels 12
// and 14 use each other's level objects (level 12 plays object 14, level 14 plays object 12), and
// only those two, whose end points lie lowest, lower the boundary.
//
//     if (const game::LevelSetup* setup = game::levelSetup(level)) levels[setup->levelObject]->...
#pragma once

#include <optional>

#include "engine/math.h"

namespace game {

struct LevelSetup {
    int levelObject;                  // index into the gameplay scene's level objects
    engine::Vec3 endPoint;            // world position
    double endYaw;                    // degrees about the vertical axis (the other angles are 0)
    std::optional<double> boundaryY;  // world height of the boundary; none: left where it is
};

// The set-up of a level index 0 .. kLevelCount - 1; null for any other index.
const LevelSetup* levelSetup(int level);

}  // namespace game
