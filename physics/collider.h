// Colliders: the shapes of simulated things, and trigger volumes.
//
// A collider belongs to the nearest Rigidbody on its object or above it and moves with that body;
// without one it is static and follows its object's transform when code moves it. Shapes sit in
// the object's own axes around `center`, scaled by the object's scale as it is when the collider
// goes into the world. Shape settings are read then (at the next physics step after the collider
// is switched on); change them later and call refresh().
//
// A trigger collider pushes nothing; it reports what passes through it. Events need a Rigidbody
// on at least one side (two static colliders never meet) and are delivered after the step in
// which they happened, ordered by the colliders' creation, to:
//   - every enabled behaviour on the collider's object and, when the collider is part of a
//     Rigidbody on another object, on the body's object too;
//   - both sides of the pair, the earlier-created collider's side first.
// onTriggerEnter / onTriggerExit(other) and onCollisionEnter(other) pass the other collider's
// object. Each collider of a body reports for itself: a car of three colliders that drives
// through a volume enters it three times. A behaviour or object switched off or destroyed by an
// earlier event of the same step hears no later one, and a collider that leaves the world
// (switched off, destroyed) leaves its pairs without exit events.
//
//     auto* volume = createObject("Finish")->addComponent<physics::BoxCollider>();
//     volume->size = {20, 10, 2};
//     volume->setTrigger(true);
#pragma once

#include <cstdint>
#include <memory>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/mesh.h"

namespace physics {

class Rigidbody;
struct ColliderState;

// What a collider's shape is, in its own axes before the object's scale.
struct ShapeDescription {
    enum class Kind { Box, Sphere, Capsule, ConvexHull, TriangleMesh };
    Kind kind = Kind::Box;
    engine::Vec3 size{1.0};                    // box: full extents
    double radius = 0.5;                       // sphere, capsule
    double height = 2.0;                       // capsule: end to end, caps included
    int axis = 1;                              // capsule: 0 X, 1 Y, 2 Z
    std::shared_ptr<const engine::Mesh> mesh;  // convex hull, triangle mesh
};

class Collider : public engine::Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    engine::Vec3 center{0.0};  // offset of the shape in the object's own axes

    // The body this collider moves with; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Rebuilds the shape from its settings at the next step.
    void refresh();
    // Creation order; events and queries that meet several colliders order them by it.
    std::uint64_t id() const { return id_; }

    void onEnable() override;
    void onDisable() override;

    virtual ShapeDescription shape() const = 0;
    // Internal to the physics layer.
    ColliderState& state() const { return *state_; }

private:
    std::uint64_t id_;
    bool trigger_ = false;
    std::unique_ptr<ColliderState> state_;
};

class BoxCollider : public Collider {
public:
    engine::Vec3 size{1.0};  // full extents, metres
    ShapeDescription shape() const override;
};

class SphereCollider : public Collider {
public:
    double radius = 0.5;
    ShapeDescription shape() const override;
};

class CapsuleCollider : public Collider {
public:
    double radius = 0.5;
    double height = 2.0;  // end to end, caps included
    int axis = 1;         // 0 X, 1 Y, 2 Z
    ShapeDescription shape() const override;
};

// A mesh as a collider: `convex` wraps its vertices in their convex hull (for moving bodies);
// otherwise its triangles are used as they are, for static tracks (a body of triangles cannot
// be dynamic: under a dynamic Rigidbody it is skipped).
class MeshCollider : public Collider {
public:
    std::shared_ptr<const engine::Mesh> mesh;
    bool convex = false;
    ShapeDescription shape() const override;
};

}  // namespace physics
