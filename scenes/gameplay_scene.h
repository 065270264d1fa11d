// The gameplay scene "GamePlay" (build index 5): the garage and the driving of one level.
//
// The showroom is the level's start: the five car models stand, all but the persisted one off,
// where every level's track begins (world position (0, 0.5, 0), facing +X), so the car shown in
// the garage is the car that drives. The garage camera orbits it (SmoothCameraOrbit1); the car
// camera is off until game_start. The shared end point and the boundary (a fail volume under the
// whole map) are moved by the level set-up.
//
// UI: the garage panel (previous, next, buy, select, price, lock, messages, unlock all cars,
// balance), the driving controls (pause, car reset with the resets left, camera reverse), the
// pause panel, the control-mode settings panel and the one-time controls tip.
#pragma once

#include "engine/math.h"
#include "engine/scene.h"

namespace scenes {

// Where every level starts: the player's car stands here, facing +X.
inline constexpr engine::Vec3 kStartPosition{0.0, 0.5, 0.0};
inline constexpr double kStartYaw = 90.0;

void buildGameplayScene(engine::Scene& scene);

}  // namespace scenes
