/*
 * Passes a collider's settings and its switching on and off to the physics world. The constructor
 * creates the state that joinWorld, leaveWorld and refresh() share. The shape() overrides just
 * copy current settings into a description.
 */
#include "physics/collider.h"

#include "physics/internal/bullet_world.h"

namespace physics {

Collider::Collider() : id_(nextCreationOrder()), state_(std::make_unique<ColliderState>()) {}

// The world lists colliders by raw pointer, so one that is still registered must leave before it
// goes.
Collider::~Collider() { leaveWorld(*this); }

void Collider::onEnable() { joinWorld(*this); }

void Collider::onDisable() { leaveWorld(*this); }

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    refresh();
}

void Collider::refresh() {
    state_->shapeDirty = true;
    // Before the first enable there is no world to tell; the dirty flag alone keeps the request.
    if (state_->world) state_->world->structureChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return state_->body; }

ShapeDescription BoxCollider::shape() const {
    ShapeDescription d;
    d.size = size;
    return d;
}

ShapeDescription SphereCollider::shape() const {
    ShapeDescription d;
    d.kind = ShapeDescription::Kind::Sphere;
    d.radius = radius;
    return d;
}

ShapeDescription CapsuleCollider::shape() const {
    ShapeDescription d;
    d.kind = ShapeDescription::Kind::Capsule;
    d.radius = radius;
    d.height = height;
    d.axis = axis;
    return d;
}

ShapeDescription MeshCollider::shape() const {
    ShapeDescription d;
    d.kind = convex ? ShapeDescription::Kind::ConvexHull : ShapeDescription::Kind::TriangleMesh;
    d.mesh = mesh;
    return d;
}

}  // namespace physics
