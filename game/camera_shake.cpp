/*
 * Plays a decaying sine nod: shake() arms strength and time, lateUpdate() spends the time and
 * multiplies the nod onto the current rotation.
 */
#include "game/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/time.h"

void CameraShake::shake(double strength) {
    strength = std::clamp(strength, 0.0, 1.0);
    // Strength still left: 0.8 with 0.2 s to go counts as 0.4, so a new 0.5 replaces it.
    const double under = left_ > 0.0 ? strength_ * left_ / kSeconds : 0.0;
    if (strength <= under) return;
    strength_ = strength;
    left_ = kSeconds;
}

void CameraShake::lateUpdate() {
    if (left_ <= 0.0) return;
    left_ = std::max(0.0, left_ - engine::Time::unscaledDeltaTime());
    const double fade = left_ / kSeconds;
    const double phase = (kSeconds - left_) * kFrequency * 2.0 * 3.14159265358979323846;
    const double nod = kDegrees * strength_ * fade * std::sin(phase);
    engine::Transform& camera = transform();
    camera.setRotation(camera.rotation() * engine::quatFromEuler({nod, 0.0, 0.0}));
}
