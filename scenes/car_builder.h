// The car model objects of the gameplay scene, built from primitive meshes.
//
// Car N ("Car0" .. "Car4") has a "Body" child (body, cabin, bumpers and, on some models, a
// spoiler, as one mesh) and four wheel children ("WheelFL", "WheelFR", "WheelRL", "WheelRR"),
// each a cylinder turned to roll about the car's X axis, that the vehicle controller places on
// its raycast wheels), a box collider and a rigid body of the model's mass, and the "Boost"
// flames. The car's origin is the centre of its body; it faces +Z in its own axes. It is tagged
// "Player", starts with its controls off (game_start hands them over) and carries
// Player_Panels, which resets it to `spawn`.
#pragma once

#include "engine/object.h"

namespace scenes {

// Model `model` (0..4), switched off, at the pose of `spawn`.
engine::Object* buildCar(int model, engine::Object* spawn);

}  // namespace scenes
