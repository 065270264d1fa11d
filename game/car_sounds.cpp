/*
 * Derives engine note, tyre squeal and landing thump from the car's vehicle controller and
 * rigidbody. The two sources follow this frame's speed, throttle and slide, while airTime_ and
 * fallSpeed_ carry over from the airborne frames to the grounded one that thumps.
 */
#include "game/car_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/time.h"
#include "game/sounds.h"
#include "physics/mobile_input.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"

namespace game {

void CarSounds::update() {
    auto* vehicle = object().getComponent<physics::VehicleController>();
    auto* body = object().getComponent<physics::Rigidbody>();
    if (!vehicle || !body) return;
    const double share = std::clamp(std::abs(vehicle->forwardSpeed()) / vehicle->settings.topSpeed, 0.0, 1.0);
    const double throttle = vehicle->canControl ? std::max(0.0, physics::MobileInput::read().throttle) : 0.0;
    if (engineNote) {
        engineNote->pitch = kIdlePitch + (kTopSpeedPitch - kIdlePitch) * share + kThrottlePitch * throttle;
        engineNote->volume = 0.3 + 0.25 * throttle + 0.15 * share;
    }

    const bool grounded = vehicle->groundedFL || vehicle->groundedFR || vehicle->groundedRL || vehicle->groundedRR;
    const double slide = grounded ? std::abs(body->localVelocity().x) : 0.0;
    // 0 up to 3 m/s of slide and 1 from 10 m/s; 6.5 m/s gives 0.5, so a volume of 0.3.
    const double squeal = std::clamp((slide - kSqueakSpeed) / (kFullSqueal - kSqueakSpeed), 0.0, 1.0);
    if (tyres) {
        tyres->volume = 0.6 * squeal;
        if (squeal > 0.0 && !tyres->isPlaying()) tyres->play();
        if (squeal == 0.0 && tyres->isPlaying()) tyres->stop();
    }

    if (!grounded) {
        airTime_ += engine::Time::deltaTime();
        fallSpeed_ = std::max(0.0, -body->velocity().y);
        return;
    }
    // A 6 m/s fall thumps at 0.5; falls under 4.2 m/s stay at 0.35.
    if (airTime_ > kLandingAirTime)
        engine::Audio::playOneShot(sounds::kLand, std::clamp(fallSpeed_ / kHardestLanding, 0.35, 1.0));
    airTime_ = 0.0;
}

}  // namespace game
