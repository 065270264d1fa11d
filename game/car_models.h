// The five car models of the garage: how each looks and how it drives.
//
// Each model is a body, a cabin and four wheels made of primitive meshes in its own colours and
// proportions, and a handling of its own for the vehicle controller. Models are indexed as the
// garage shows them, 0 (free) to 4 (dearest); dearer cars are faster and grip better.
//
//     const game::CarModel& car = game::carModel(2);
#pragma once

#include "engine/color.h"
#include "engine/math.h"

namespace game {

struct CarHandling {
    double mass;         // kg
    double engineForce;  // N over the driven wheels at full throttle
    double brakeForce;   // N per wheel at full brake
    double topSpeed;     // m/s; the engine stops pushing there
    double steerAngle;   // degrees of the front wheels at full lock, standing still
    double grip;         // tyre friction coefficient (the tyre-grip behaviour works on it)
};

struct CarModel {
    const char* name;
    engine::Color body;
    engine::Color cabin;
    engine::Color trim;      // bumpers and spoiler
    engine::Vec3 bodySize;   // m: width, height, length
    engine::Vec3 cabinSize;  // m
    double cabinOffset;      // m along the length from the body's centre (negative: to the rear)
    double wheelRadius;      // m
    double wheelWidth;       // m
    bool spoiler;
    CarHandling handling;
};

inline constexpr int kCarModelCount = 5;

// Model 0..4.
const CarModel& carModel(int index);

}  // namespace game
