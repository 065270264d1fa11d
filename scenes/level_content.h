// A level object's trigger content, from its track description (game/track_markers.h): spawn
// volumes, stunt start and end volumes, fall volumes under the road, spike strips, boost
// pickups and the water's creatures. Made when the level object is first switched on, like its
// road, and kept with it.
//
//     scenes::addLevelContent(levelObject, 3, {failPanel, failText, controls, carCamera});
#pragma once

#include "engine/object.h"
#include "engine/ref.h"

namespace scenes {

// What the fall volumes switch when the car falls into one.
struct LevelContentRefs {
    engine::Ref<engine::Object> FailPanel;
    engine::Ref<engine::Object> FailText;
    engine::Ref<engine::Object> rcpanel;  // the driving controls
    engine::Ref<engine::Object> rccam;    // the car camera
};

// Gives level object `level` (index `levelObject`) the content of its track description.
void addLevelContent(engine::Object* level, int levelObject, LevelContentRefs refs);

}  // namespace scenes
