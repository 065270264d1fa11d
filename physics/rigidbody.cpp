/*
 * Keeps a body's settings and passes them to its Bullet body when there is one. Drag, gravity and
 * velocity reach that body at once; a new mass or kinematic state marks it dirty and leaves the
 * rebuild to the world's next flush. Velocities set without a Bullet body stay in BodyState, and
 * continuous forces gather there for the next step.
 */
#include "physics/rigidbody.h"

#include "engine/check.h"
#include "engine/object.h"
#include "physics/internal/bullet_world.h"

namespace physics {

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() { leaveWorld(*this); }

void Rigidbody::onEnable() { joinWorld(*this); }

void Rigidbody::onDisable() { leaveWorld(*this); }

void Rigidbody::setMass(double kilograms) {
    // Impulses divide by the mass, so zero must not get in.
    STUNT_CHECK(kilograms > 0.0);
    if (kilograms == mass_) return;
    mass_ = kilograms;
    state_->shapeDirty = true;
    if (state_->world) state_->world->structureChanged();
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    // Without a Bullet body only the flag is kept.
    if (state_->body) state_->body->setGravity(on ? toBullet(Physics::settings().gravity) : btVector3(0, 0, 0));
}

void Rigidbody::setDrag(double linear, double angular) {
    drag_ = linear;
    angularDrag_ = angular;
    if (state_->body) state_->body->setDamping(linear, angular);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // Either way the body starts from rest: a kinematic one stops at once.
    setVelocity(engine::Vec3(0.0));
    setAngularVelocity(engine::Vec3(0.0));
    // Forces gathered before the switch are dropped too, so they can't push the body afterwards.
    state_->force = state_->acceleration = engine::Vec3(0.0);
    state_->shapeDirty = true;
    if (state_->world) state_->world->structureChanged();
}

engine::Vec3 Rigidbody::velocity() const {
    // The Bullet body holds the live value, which contacts change; the stored one stands in only
    // while there is no body.
    return state_->body ? fromBullet(state_->body->getLinearVelocity()) : state_->velocity;
}

void Rigidbody::setVelocity(engine::Vec3 velocity) {
    if (kinematic_) velocity = engine::Vec3(0.0);
    state_->velocity = velocity;
    if (state_->body) {
        state_->body->setLinearVelocity(toBullet(velocity));
        // Bullet does not move a sleeping body, so a real velocity wakes it; setting zero leaves
        // it asleep.
        if (velocity != engine::Vec3(0.0)) state_->body->activate(true);
    }
}

engine::Vec3 Rigidbody::angularVelocity() const {
    return state_->body ? fromBullet(state_->body->getAngularVelocity()) : state_->angularVelocity;
}

void Rigidbody::setAngularVelocity(engine::Vec3 velocity) {
    if (kinematic_) velocity = engine::Vec3(0.0);
    state_->angularVelocity = velocity;
    if (state_->body) {
        state_->body->setAngularVelocity(toBullet(velocity));
        if (velocity != engine::Vec3(0.0)) state_->body->activate(true);
    }
}

engine::Vec3 Rigidbody::localVelocity() const { return transform().inverseTransformDirection(velocity()); }

void Rigidbody::addForce(engine::Vec3 force, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
        // Calls before the next step add up here, while the two modes below change the velocity
        // immediately.
        case ForceMode::Force: state_->force += force; break;
        case ForceMode::Acceleration: state_->acceleration += force; break;
        // An impulse of 3000 on 1500 kg adds 2 m/s.
        case ForceMode::Impulse: setVelocity(velocity() + force / mass_); break;
        case ForceMode::VelocityChange: setVelocity(velocity() + force); break;
    }
}

void Rigidbody::addRelativeForce(engine::Vec3 force, ForceMode mode) {
    // Turned to world axes with the rotation at the time of the call; a later turn does not
    // redirect it.
    addForce(transform().transformDirection(force), mode);
}

}  // namespace physics
