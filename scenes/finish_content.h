// The gameplay scene's content for the end of a drive: the finish at the shared end point, the
// fail, completion, rating and points panels, the fall volume under the whole map, what each car
// model carries for the way (stunt camera, spikes and spawn points, tyre grip, boost flames), the
// showroom's sign, and the typewriter on the fail message and the controls tip.
//
// The gameplay scene builder calls it once, after the cars, the cameras, the level objects, the
// end point, the boundary and the driving controls exist:
//
//     scenes::buildFinishContent(play, canvas);
//
// Each level object also gets its trigger content from its track description
// (scenes/level_content.h).
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "game/game_play.h"

namespace scenes {

// Where the end point stands until the level set-up moves it (for no level, it stays there): far
// above the start, so a car in the showroom is never inside the finish.
inline constexpr engine::Vec3 kUnplacedEndPoint{0.0, 1000.0, 0.0};

void buildFinishContent(Game_Play* play, engine::Object* canvas);

}  // namespace scenes
