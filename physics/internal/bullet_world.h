// The Bullet side of the physics layer: the dynamics world of the current runtime and what each
// component keeps in it. Private to physics/: no header outside this folder includes it.
//
// Axes. Bullet's world and ours share them unchanged. Left- and right-handedness is only how
// the axes are read; both libraries rotate with the same quaternion arithmetic (v' = q v q*),
// so a position, a rotation or an angular velocity stands for the same motion on both sides and
// crosses the boundary as the same numbers. Only the names of turning directions differ; the
// vehicle's axle and steering signs are chosen (vehicle.cpp) so that forward is +Z and positive
// steering turns right, towards +X. The conversion tests pin this down.
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/runtime.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"

namespace physics {

inline btVector3 toBullet(engine::Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline engine::Vec3 fromBullet(const btVector3& v) { return engine::Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBullet(engine::Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline engine::Quat fromBullet(const btQuaternion& q) { return engine::Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBullet(engine::Vec3 position, engine::Quat rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

class BulletWorld;

// What a Bullet collision object stands for: the colliders it is made of (in the order of its
// compound's children; one for a plain shape) and the body it moves with (null: static).
struct PhysicsObject {
    std::vector<Collider*> colliders;
    Rigidbody* body = nullptr;

    // The collider of a contact or ray hit on child `index` (of a compound; ignored otherwise).
    Collider* colliderAt(int index) const {
        if (colliders.size() == 1) return colliders.front();
        return index >= 0 && std::size_t(index) < colliders.size() ? colliders[std::size_t(index)] : nullptr;
    }
};

// Creation order of the physics components of this launch; lists and events follow it.
std::uint64_t nextCreationOrder();

struct ColliderState {
    std::shared_ptr<BulletWorld> world;
    bool registered = false;  // switched on and known to the world
    bool shapeDirty = true;
    std::unique_ptr<btTriangleMesh> triangles;  // the vertices a mesh shape points into
    std::unique_ptr<btCollisionShape> shape;
    Rigidbody* body = nullptr;  // the body it moves with; null: static
    bool inCompound = false;    // part of the body's own shape (else it has its own object)
    // A collider outside a compound (static, trigger, triangle mesh) has its own object, placed
    // from its object's transform whenever that moves; kinematic when it moves with a body.
    std::unique_ptr<btRigidBody> object;
    PhysicsObject owner;
    btTransform placed;
    // What `placed` was worked out from: while the transform chain's stamp and the centre stay
    // the same, the pose is the same and the step does not work it out again.
    std::uint64_t placedStamp = 0;
    engine::Vec3 placedCenter{0.0};
};

struct BodyState {
    std::uint64_t order = nextCreationOrder();
    std::shared_ptr<BulletWorld> world;
    bool registered = false;
    bool shapeDirty = true;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;  // the shape of a body without colliders
    PhysicsObject owner;
    bool inWorld = false;
    // Kept while there is no Bullet body yet.
    engine::Vec3 velocity{0.0};
    engine::Vec3 angularVelocity{0.0};
    // Continuous force and acceleration for the next step.
    engine::Vec3 force{0.0};
    engine::Vec3 acceleration{0.0};
    // The local pose the last step wrote, to tell a move by code from our own.
    engine::Vec3 writtenPosition{0.0};
    engine::Quat writtenRotation = engine::identityRotation();
    // A kinematic body's pose before this step, and the one its transform asks for.
    btTransform kinematicFrom;
    btTransform kinematicTo;
    bool kinematicMoving = false;
};

class VehicleRaycaster;

struct VehicleState {
    std::uint64_t order = nextCreationOrder();
    std::shared_ptr<BulletWorld> world;
    bool registered = false;
    bool dirty = true;
    Rigidbody* body = nullptr;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    double steering = 0.0;  // degrees
};

class BulletWorld {
public:
    // The world of the current runtime, made (and hooked into the runtime's fixed steps) on first use.
    static std::shared_ptr<BulletWorld> acquire();

    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    double substep() const;

    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(VehicleController& vehicle);
    void remove(VehicleController& vehicle);
    // Something about the colliders, bodies or vehicles changed: rebuild at the next flush.
    void structureChanged() { structureDirty_ = true; }

    // Makes the Bullet side match the components (done before every step and query).
    void flush();
    std::optional<RaycastHit> raycast(engine::Vec3 origin, engine::Vec3 direction, double maxDistance,
                                      QueryTriggers triggers);

    // The three fixed-step stages.
    void driveVehicles(double step);
    void step(double step);
    void dispatchEvents();

private:
    struct Pair {
        std::uint64_t low, high;     // collider ids
        engine::Ref<Collider> a, b;  // a has the lower id
        bool trigger;
        auto key() const { return std::pair(low, high); }
    };
    struct Event {
        enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        engine::Ref<Collider> a, b;
    };

    void subscribe();
    void unsubscribe();
    Rigidbody* bodyFor(const Collider& collider) const;
    void rebuildCollider(Collider& collider, Rigidbody* body);
    void placeStandalone(Collider& collider, bool force);
    void rebuildBody(Rigidbody& body);
    void takeOut(Rigidbody& body);
    void rebuildVehicle(VehicleController& vehicle);
    void removeVehicleFromWorld(VehicleController& vehicle);
    void syncFromTransforms();
    void writeBodies();
    void dropPairs(const Collider& collider);
    void collectPairs(std::vector<Pair>& now) const;
    void deliver(const Event& event);

    friend void unsubscribeCurrentWorld();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    engine::Runtime* runtime_ = nullptr;
    std::vector<engine::Runtime::FixedStepHookId> hooks_;

    // Live components, in creation order (id order for colliders).
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<VehicleController*> vehicles_;
    bool structureDirty_ = false;
    btVector3 appliedGravity_{0, 0, 0};

    std::vector<Pair> pairs_;  // touching pairs after the last step, sorted by ids
    std::vector<Event> events_;
};

// How a physics component (collider, body, car) joins the world of the current runtime when it is
// switched on and leaves it when it is switched off or goes.
template <typename Component>
void joinWorld(Component& component) {
    auto& state = component.state();
    if (!state.world) state.world = BulletWorld::acquire();
    state.world->add(component);
}

template <typename Component>
void leaveWorld(Component& component) {
    auto& state = component.state();
    if (state.registered) state.world->remove(component);
}

}  // namespace physics
