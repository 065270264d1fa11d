// Rigidbody: makes an object a simulated body. Its colliders (on the object and below it, down to
// the next Rigidbody) give it its shape; the simulation moves the object's transform.
//
// A body is dynamic (moved by gravity, forces and contacts) or kinematic (moved only by code
// through its transform, pushing dynamic bodies out of the way). Making a body kinematic stops
// it at once. Setting the transform of a dynamic body by code moves it there at the next step,
// keeping its velocity (a teleport).
//
// Forces come in four modes, all in world axes:
//   Force           newtons, spread over the next step:           Δv = F / m × step
//   Acceleration    m/s², spread over the next step:              Δv = a × step
//   Impulse         newton-seconds, at once:                      Δv = J / m
//   VelocityChange  m/s, at once:                                 Δv = v
//
//     auto* body = car->addComponent<physics::Rigidbody>();
//     body->setMass(1500);
//     body->addForce(-car->transform().forward() * 1e6, physics::ForceMode::Force);
//
// A Rigidbody is a behaviour without frame hooks: switching it (or its object) off takes the body
// out of the world, and its colliders stand still as static colliders until it is back.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace physics {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct BodyState;

class Rigidbody : public engine::Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    double mass() const { return mass_; }
    void setMass(double kilograms);  // > 0
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // Shares of linear and angular velocity lost per second, each 0..1.
    double drag() const { return drag_; }
    double angularDrag() const { return angularDrag_; }
    void setDrag(double linear, double angular);

    bool isKinematic() const { return kinematic_; }
    // Kinematic: velocities drop to zero at once and the body follows its transform.
    // Dynamic again: the body starts at rest where its transform is.
    void setKinematic(bool kinematic);

    // World axes, metres per second.
    engine::Vec3 velocity() const;
    void setVelocity(engine::Vec3 velocity);
    // Radians per second about world axes.
    engine::Vec3 angularVelocity() const;
    void setAngularVelocity(engine::Vec3 velocity);
    // The velocity in the object's own axes (x right, y up, z forward).
    engine::Vec3 localVelocity() const;

    void addForce(engine::Vec3 force, ForceMode mode = ForceMode::Force);
    // A force given in the object's own axes.
    void addRelativeForce(engine::Vec3 force, ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;

    // Internal to the physics layer.
    BodyState& state() const { return *state_; }

private:
    friend struct BodyState;
    double mass_ = 1.0;
    bool useGravity_ = true;
    double drag_ = 0.0;
    double angularDrag_ = 0.05;
    bool kinematic_ = false;
    std::unique_ptr<BodyState> state_;
};

}  // namespace physics
