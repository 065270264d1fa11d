// Math types: small values passed by value. GLM does the arithmetic.
//
// Coordinates are Y up, Z forward, X right (left-handed). Angles are in degrees unless a name says
// otherwise. Euler angles (x, y, z) are applied about Z first, then X, then Y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::dvec2;
using Vec3 = glm::dvec3;
using Quat = glm::dquat;

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat quatFromEuler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of quatFromEuler.
Vec3 eulerFromQuat(Quat rotation);

inline Quat identityRotation() { return Quat(1.0, 0.0, 0.0, 0.0); }

// The rotation that turns forward (+Z) along `forward` and keeps its up as close to `up` as it
// can. A zero `forward` gives no rotation; a `forward` along `up` turns about X only.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0.0, 1.0, 0.0));

}  // namespace engine
