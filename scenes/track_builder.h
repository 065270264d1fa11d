// The level objects of the gameplay scene: one per level, holding that level's track.
//
// buildLevel makes level object L under the parent the gameplay scene gives, switched off. Its
// meshes and colliders are made when the object is first switched on (the level set-up switches
// on exactly one), and kept for the rest of the launch, so loading the gameplay scene again costs
// nothing more than the empty objects:
//
//     for (int l = 0; l < game::kLevelCount; ++l) levels.push_back(scenes::buildLevel(l, levelsRoot));
//
// A level object holds "Road" (what the car drives on: meshes and a static collider) and
// "Scenery" (pillars, start and finish lines, water: shown only). Its driving line, for the
// autopilot, is game::TrackLines::of(L).
#pragma once

#include <string>

#include "engine/object.h"

namespace scenes {

// Name of level object L ("Level3").
std::string levelObjectName(int level);

// Level object `level` (0..14), inactive, under `parent`.
engine::Object* buildLevel(int level, engine::Object* parent);

}  // namespace scenes
