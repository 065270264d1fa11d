/*
 * The per-frame update turns the four wheel contacts into a wheel count and two timers, and the
 * physics step reads the count and the air timer to choose its forces. The physics step therefore
 * acts on the contacts seen by the latest frame update, not on contacts it looks up itself.
 */
#include "game/handle_tyre_grip.h"

#include <cmath>

#include "engine/object.h"
#include "engine/time.h"
#include "physics/physics_world.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"

void HandleTyreGrip::start() {
    xVel = 0.0f;
    zVel = 0.0f;
}

void HandleTyreGrip::update() {
    auto* car = object().getComponent<physics::VehicleController>();
    if (!car) return;
    const float dt = float(engine::Time::deltaTime());
    tiresOnGround = 0;
    for (const bool grounded : {car->groundedRL, car->groundedFL, car->groundedRR, car->groundedFR}) {
        if (!grounded) continue;
        airTime = 0.0f;
        ++tiresOnGround;
    }
    if (tiresOnGround < 1) airTime += dt;
    if (tiresOnGround < 4)
        unstableTime += dt;
    else
        unstableTime = 0.0f;
}

void HandleTyreGrip::fixedUpdate() {
    auto* body = object().getComponent<physics::Rigidbody>();
    // Forces have no use on a kinematic body, such as a car held still at the end of a level.
    if (!body || body->isKinematic()) return;
    const double dt = engine::Time::fixedDeltaTime();
    const engine::Transform& own = transform();
    const engine::Vec3 v = own.inverseTransformDirection(body->velocity());
    xVel = float(v.x);
    zVel = float(v.z);
    if (tiresOnGround >= 1 || airTime < kJustAirborne) {
        // kGripFactor is negative, so the force points against the slide: xVel 2, tireGrip 1000
        // and a 0.02 s step give 2 × 1000 × -140 × 0.02 = -5600 along the right axis.
        body->addForce(own.right() * (double(xVel) * (double(tireGrip) * kGripFactor) * dt));
        body->addForce(own.up() * (-std::abs(double(zVel)) * double(downforce) * dt));
    } else if (airTime > kJustAirborne) {
        body->addForce(physics::Physics::settings().gravity * (body->mass() * kAirPull * dt));
    }
}
