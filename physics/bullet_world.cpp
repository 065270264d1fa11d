/*
 * Keeps a Bullet dynamics world in step with the engine's colliders, rigid bodies and vehicles.
 * Components coming and going only change ordered lists and set dirty flags; flush later builds
 * the Bullet objects, colliders first, then bodies, then vehicles. A fixed step flushes, takes
 * over transforms moved by code, runs the sub-steps and writes the poses back, while event
 * dispatch compares the touching pairs with those of the previous dispatch. Each Bullet object's
 * user pointer leads to a PhysicsObject, through which filters, contacts and rays find their
 * collider again.
 */
#include "physics/internal/bullet_world.h"

#include <algorithm>

#include "engine/check.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "physics/internal/vehicle_raycaster.h"

namespace physics {

namespace {

// A function-local static is built on first use, so start-up code elsewhere can reach it whatever
// the order of initialisation.
std::shared_ptr<BulletWorld>& currentWorld() {
    static std::shared_ptr<BulletWorld> world;
    return world;
}

std::uint64_t creationCounter = 0;

// Pairs the broadphase may form: never two static things (a trigger lying on the track is not an
// event), never two parts of one body.
class PairFilter : public btOverlapFilterCallback {
public:
    // Once installed, this callback replaces Bullet's own group and mask test, so the filter
    // values given to addRigidBody decide nothing. Objects without a body count as static; a
    // trigger moving with a body carries that body and is never paired with its other parts.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = owner(proxy0);
        const auto* b = owner(proxy1);
        if (!a || !b) return false;
        if (!a->body && !b->body) return false;
        return a->body != b->body;
    }

private:
    static const PhysicsObject* owner(btBroadphaseProxy* proxy) {
        return static_cast<const PhysicsObject*>(
            static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    }
};

// The closest hit of a ray, with the compound child it hit.
class ClosestHit : public btCollisionWorld::ClosestRayResultCallback {
public:
    ClosestHit(const btVector3& from, const btVector3& to, bool hitTriggers)
        : ClosestRayResultCallback(from, to), hitTriggers_(hitTriggers) {}

    // Triggers are built with CF_NO_CONTACT_RESPONSE, so this test is what lets a ray pass through
    // them unless the caller wants them hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers_ || object->hasContactResponse();
    }
    // Bullet reports a hit only when it is nearer than the last one, so the child stored last
    // belongs to the closest hit. A plain shape has no shape info and must reset the value to -1,
    // or a child of a farther compound would remain.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int child = -1;

private:
    bool hitTriggers_;
};

std::unique_ptr<btCollisionShape> buildShape(const ShapeDescription& shape, engine::Vec3 scale,
                                             std::unique_ptr<btTriangleMesh>& triangles) {
    using Kind = ShapeDescription::Kind;
    // Mirrored objects have negative scale, which Bullet's sizes cannot express; only the
    // magnitude is kept.
    scale = glm::abs(scale);
    const double largest = std::max({scale.x, scale.y, scale.z});
    switch (shape.kind) {
        // Bullet takes half extents: a size of 2 at scale 3 gives 3.
        case Kind::Box: return std::make_unique<btBoxShape>(toBullet(shape.size * scale * 0.5));
        // A sphere cannot be stretched, so the largest axis scale applies to the whole radius.
        case Kind::Sphere: return std::make_unique<btSphereShape>(shape.radius * largest);
        case Kind::Capsule: {
            const int axis = std::clamp(shape.axis, 0, 2);
            // The two axes across the capsule are found by wrapping round: for axis 1 they are 2
            // and 0. The larger scale wins, as the cross-section must stay round.
            const double across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const double radius = shape.radius * across;
            // Bullet's capsule height leaves out the round ends. Height 2 and radius 0.5 at scale
            // 1 give a straight part of 1; a height below twice the radius is clamped to 0, which
            // leaves a sphere.
            const double straight = std::max(shape.height * scale[axis] - 2.0 * radius, 0.0);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
        case Kind::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            if (shape.mesh)
                for (const engine::Vec3& p : shape.mesh->positions) hull->addPoint(toBullet(p * scale), false);
            // The points were added without refreshing the bounds, so the bounds are computed once
            // here; without this call they would not cover the hull.
            hull->recalcLocalAabb();
            return hull;
        }
        case Kind::TriangleMesh: {
            if (!shape.mesh || shape.mesh->triangleCount() == 0) return std::make_unique<btEmptyShape>();
            // The Bullet mesh shape only points at these triangles. They go to the caller through
            // the reference because they must live as long as the shape does.
            triangles = std::make_unique<btTriangleMesh>(true, false);
            const auto& p = shape.mesh->positions;
            const auto& index = shape.mesh->indices;
            // The bound i + 2 drops an incomplete triangle at the end of the index list.
            for (std::size_t i = 0; i + 2 < index.size(); i += 3)
                triangles->addTriangle(toBullet(p[index[i]] * scale), toBullet(p[index[i + 1]] * scale),
                                       toBullet(p[index[i + 2]] * scale), false);
            return std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
        }
    }
    return std::make_unique<btEmptyShape>();
}

// Keeps a list sorted by creation number, so a component that is switched off and on again returns
// to its old place and the order of stepping does not depend on when it was registered.
template <typename T>
void insertByOrder(std::vector<T*>& list, T* item, std::uint64_t (*order)(const T*)) {
    const auto place = std::lower_bound(list.begin(), list.end(), item,
                                        [order](const T* a, const T* b) { return order(a) < order(b); });
    list.insert(place, item);
}

std::uint64_t colliderOrder(const Collider* c) { return c->id(); }
std::uint64_t bodyOrder(const Rigidbody* b) { return b->state().order; }
std::uint64_t vehicleOrder(const VehicleController* v) { return v->state().order; }

// An exact comparison on purpose of no tolerance: even the smallest move counts as a move.
bool samePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

}  // namespace

// Unsubscribing comes before the reset because others may still hold the shared pointer; the hooks
// would otherwise go on stepping a world that is no longer current.
void unsubscribeCurrentWorld() {
    auto& world = currentWorld();
    if (world) world->unsubscribe();
    world.reset();
}

namespace {
// The initialiser runs at start-up and hands over a callback that returns this unit to its
// starting state: no world, and creation numbers beginning at 1 again.
const bool registered = engine::ProcessState::add([] {
    unsubscribeCurrentWorld();
    creationCounter = 0;
});
}  // namespace

// Counts up before returning, so the first number is 1 and no two components share one until the
// counter is reset.
std::uint64_t nextCreationOrder() { return ++creationCounter; }

// There is one world per runtime. A world left from an earlier runtime is unsubscribed and
// replaced, and its remaining holders keep it alive without it being stepped.
std::shared_ptr<BulletWorld> BulletWorld::acquire() {
    auto& world = currentWorld();
    if (!world || world->runtime_ != engine::Runtime::current()) {
        if (world) world->unsubscribe();
        world = std::make_shared<BulletWorld>();
        world->subscribe();
    }
    return world;
}

// The dynamics world keeps raw pointers to the other parts, which therefore must be built before
// it and outlive it.
BulletWorld::BulletWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<PairFilter>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())) {
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Only moving bodies have their bounds refreshed each sub-step; a static collider moved by
    // code refreshes its own (placeStandalone). A level holds hundreds of static triggers.
    dynamics_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() = default;

// Kept out of the constructor. The hooks capture this, so unsubscribe has to run before the world
// is destroyed while its runtime is still current.
void BulletWorld::subscribe() {
    runtime_ = engine::Runtime::current();
    STUNT_CHECK(runtime_ != nullptr);
    hooks_ = {
        runtime_->addFixedStepHook(kOrderVehicles, [this](double step) { driveVehicles(step); }),
        runtime_->addFixedStepHook(kOrderWorldStep, [this](double step) { this->step(step); }),
        runtime_->addFixedStepHook(kOrderEvents, [this](double) { dispatchEvents(); }),
    };
}

// May be called twice: the runtime pointer is null after the first call, so nothing is removed
// again.
void BulletWorld::unsubscribe() {
    // An earlier runtime took its hooks with it.
    if (runtime_ && runtime_ == engine::Runtime::current())
        for (auto id : hooks_) runtime_->removeFixedStepHook(id);
    hooks_.clear();
    runtime_ = nullptr;
}

// Length of one sub-step: a fixed step of 0.02 with 4 sub-steps gives 0.005. A setting of zero or
// less counts as one, as it does in step.
double BulletWorld::substep() const {
    return engine::Runtime::current()->settings().fixedStep / std::max(Physics::settings().substeps, 1);
}

// ---- Components coming and going --------------------------------------------------------------

void BulletWorld::add(Collider& collider) {
    // Only the list and the flags change here; the Bullet object appears at the next flush, so
    // several components added in a row cost one rebuild.
    insertByOrder(colliders_, &collider, colliderOrder);
    collider.state().registered = true;
    structureDirty_ = true;
}

void BulletWorld::remove(Collider& collider) {
    ColliderState& st = collider.state();
    std::erase(colliders_, &collider);
    st.registered = false;
    // A collider with an object of its own leaves the world at once. The object itself stays in
    // the state, and flush notices that it is not in the world if the collider returns.
    if (st.object && st.object->isInWorld()) dynamics_->removeRigidBody(st.object.get());
    if (st.inCompound && st.body) {
        // Out of the world now, while the shape it holds still exists; rebuilt at the next flush.
        takeOut(*st.body);
        st.body->state().shapeDirty = true;
    }
    st.body = nullptr;
    st.inCompound = false;
    // The pairs go silently: a removed collider causes no trigger exit.
    dropPairs(collider);
    structureDirty_ = true;
}

void BulletWorld::add(Rigidbody& body) {
    insertByOrder(bodies_, &body, bodyOrder);
    body.state().registered = true;
    body.state().shapeDirty = true;
    structureDirty_ = true;
}

void BulletWorld::remove(Rigidbody& body) {
    // Vehicles go first because each of them refers to the Bullet body that is about to be taken
    // out.
    for (VehicleController* vehicle : vehicles_)
        if (vehicle->state().body == &body) removeVehicleFromWorld(*vehicle);
    takeOut(body);
    std::erase(bodies_, &body);
    // Its colliders stand still as static ones until a body takes them again.
    for (Collider* collider : colliders_) {
        ColliderState& st = collider->state();
        if (st.body != &body) continue;
        st.body = nullptr;
        st.inCompound = false;
        st.owner.body = nullptr;
    }
    // bodyFor passes over unregistered bodies, so the next flush attaches these colliders to a
    // registered body further up, or to none.
    body.state().registered = false;
    structureDirty_ = true;
}

void BulletWorld::add(VehicleController& vehicle) {
    insertByOrder(vehicles_, &vehicle, vehicleOrder);
    vehicle.state().registered = true;
    vehicle.state().dirty = true;
    structureDirty_ = true;
}

void BulletWorld::remove(VehicleController& vehicle) {
    removeVehicleFromWorld(vehicle);
    std::erase(vehicles_, &vehicle);
    vehicle.state().registered = false;
}

// Only removes the body from the world. The Bullet body is kept with its pose and velocity, which
// rebuildBody reuses, and the inWorld flag makes a second call harmless.
void BulletWorld::takeOut(Rigidbody& body) {
    BodyState& st = body.state();
    if (st.inWorld) dynamics_->removeRigidBody(st.body.get());
    st.inWorld = false;
}

// Erasing keeps the remaining pairs sorted, which the lookup in collectPairs and the merge in
// dispatchEvents depend on.
void BulletWorld::dropPairs(const Collider& collider) {
    const std::uint64_t id = collider.id();
    std::erase_if(pairs_, [id](const Pair& p) { return p.low == id || p.high == id; });
}

// ---- Building the Bullet side -------------------------------------------------------------------

Rigidbody* BulletWorld::bodyFor(const Collider& collider) const {
    // The search starts at the collider's own object and climbs, so the nearest registered body
    // wins over one further up.
    for (const engine::Object* o = &collider.object(); o; o = o->parent())
        for (Rigidbody* body : o->getComponents<Rigidbody>())
            if (body->state().registered) return body;
    return nullptr;
}

// Applies all pending structural changes and costs one test when there are none. The order
// matters: rebuilding a collider marks its body as dirty, bodies need the finished collider
// shapes, and vehicles need the finished body.
void BulletWorld::flush() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    for (Collider* collider : colliders_) {
        Rigidbody* body = bodyFor(*collider);
        const ColliderState& st = collider->state();
        const bool mesh = collider->shape().kind == ShapeDescription::Kind::TriangleMesh;
        const bool inCompound = body && !collider->isTrigger() && !mesh;
        // A collider is left alone only if its shape is current, its role and body are unchanged,
        // and it is part of a compound or has an object in the world. Meshes are compared with
        // null because rebuildCollider never gives them a body.
        const bool placed = st.shape && !st.shapeDirty && st.inCompound == inCompound &&
                            st.body == (mesh ? nullptr : body) && (inCompound || (st.object && st.object->isInWorld()));
        if (!placed) rebuildCollider(*collider, body);
    }
    for (Rigidbody* body : bodies_)
        if (body->state().shapeDirty || !body->state().inWorld) rebuildBody(*body);
    for (VehicleController* vehicle : vehicles_) {
        VehicleState& st = vehicle->state();
        if (st.dirty || !st.vehicle) rebuildVehicle(*vehicle);
        // Tested again because the rebuild may leave no vehicle. Sleep is switched off here, after
        // the bodies, since rebuildBody puts a dynamic body back to the ordinary active state.
        if (st.vehicle) st.body->state().body->setActivationState(DISABLE_DEACTIVATION);
    }
}

// Gives a collider one of three roles. A solid shape under a body becomes part of that body's
// shape, a trigger under a body gets its own kinematic object, and a mesh or a collider without a
// body gets a static one.
void BulletWorld::rebuildCollider(Collider& collider, Rigidbody* body) {
    ColliderState& st = collider.state();
    // Whatever uses the old shape leaves the world before that shape is replaced, and the body
    // that held it is marked so that this flush rebuilds it.
    if (st.object && st.object->isInWorld()) dynamics_->removeRigidBody(st.object.get());
    if (st.inCompound && st.body) {
        takeOut(*st.body);
        st.body->state().shapeDirty = true;
    }
    const ShapeDescription shape = collider.shape();
    if (st.shapeDirty || !st.shape) {
        // The object points at the shape, so it is destroyed first.
        st.object.reset();
        st.shape = buildShape(shape, collider.transform().lossyScale(), st.triangles);
        st.shapeDirty = false;
    }
    const bool mesh = shape.kind == ShapeDescription::Kind::TriangleMesh;
    st.inCompound = body && !collider.isTrigger() && !mesh;
    st.body = mesh ? nullptr : body;
    if (st.inCompound) {
        st.object.reset();
        body->state().shapeDirty = true;
        return;
    }
    // Its own object: static, or kinematic when it moves with a body.
    st.owner.colliders = {&collider};
    st.owner.body = st.body;
    st.object = std::make_unique<btRigidBody>(0.0, nullptr, st.shape.get());
    // Bullet marks a body of mass zero as static on construction; both flags are cleared so that
    // exactly one is set below.
    int flags = st.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    flags |= st.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found for a trigger and feed the events, but they push nothing.
    if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    st.object->setCollisionFlags(flags);
    // Bullet skips pairs in which both objects sleep; a trigger that moves with a body must stay
    // awake to meet things at rest.
    if (st.body) st.object->setActivationState(DISABLE_DEACTIVATION);
    st.object->setUserPointer(&st.owner);
    // The pose has to be set before the object is added, because Bullet computes the bounds on
    // entry and does not refresh those of static objects afterwards.
    placeStandalone(collider, true);
    dynamics_->addRigidBody(st.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Two tests avoid work: an unchanged stamp and centre end the call before a pose is computed, and
// an equal pose ends it before Bullet is touched. A forced call skips both, as a new object has no
// pose yet.
void BulletWorld::placeStandalone(Collider& collider, bool force) {
    ColliderState& st = collider.state();
    const engine::Transform& t = collider.transform();
    const std::uint64_t stamp = t.chainStamp();
    if (!force && stamp == st.placedStamp && collider.center == st.placedCenter) return;
    st.placedStamp = stamp;
    st.placedCenter = collider.center;
    const btTransform pose = toBullet(t.transformPoint(collider.center), t.rotation());
    if (!force && samePose(pose, st.placed)) return;
    st.placed = pose;
    st.object->setWorldTransform(pose);
    // On a forced call the object is not in the world, so there are no bounds to update. Later a
    // static object needs its bounds refreshed by hand, while a kinematic one is awake and gets
    // that in each sub-step.
    if (force)
        st.object->setInterpolationWorldTransform(pose);
    else if (st.object->isStaticObject())
        dynamics_->updateSingleAabb(st.object.get());
}

// Chooses the shape, mass and flags of a body from its current parts and puts it back into the
// world. The body must be out while this happens, since Bullet keeps bounds and contacts based on
// the old shape.
void BulletWorld::rebuildBody(Rigidbody& body) {
    BodyState& st = body.state();
    takeOut(body);
    std::vector<Collider*> parts;
    for (Collider* collider : colliders_)
        if (collider->state().inCompound && collider->state().body == &body) parts.push_back(collider);

    const engine::Transform& own = body.transform();
    const engine::Quat ownRotation = own.rotation();
    const engine::Vec3 ownPosition = own.position();
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    // Without parts the body still needs some shape to exist in Bullet; the empty one lets it move
    // without touching anything.
    if (parts.empty()) {
        if (!st.empty) st.empty = std::make_unique<btEmptyShape>();
        shape = st.empty.get();
    } else if (parts.size() == 1 && &parts.front()->object() == &body.object() &&
               parts.front()->center == engine::Vec3(0.0)) {
        // A single centred part on the body's own object needs no offset, so its shape is used
        // directly and the compound is saved.
        shape = parts.front()->state().shape.get();
    } else {
        compound = std::make_unique<btCompoundShape>(true, int(parts.size()));
        for (Collider* part : parts) {
            const engine::Transform& t = part->transform();
            const engine::Quat inverse = glm::inverse(ownRotation);
            // The offset is in the body's frame. With the body at x 10 unrotated and the part at x
            // 12, it is 2. Scale is already contained in the world positions and in the part's
            // shape.
            const engine::Vec3 offset = inverse * (t.transformPoint(part->center) - ownPosition);
            // On the same object the relative turn is exactly none; computing it would only bring
            // in rounding.
            const engine::Quat turn =
                &part->object() == &body.object() ? engine::identityRotation() : inverse * t.rotation();
            compound->addChildShape(toBullet(offset, turn), part->state().shape.get());
        }
        shape = compound.get();
    }

    const bool dynamic = !body.isKinematic();
    // Bullet expects mass zero for a kinematic body, so nothing can push it.
    const double mass = dynamic ? body.mass() : 0.0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (parts.empty()) {
            // An empty shape has no inertia to offer, and zero would keep the body from turning. A
            // mass of 1200 gives 200 on each axis.
            inertia = btVector3(1, 1, 1) * (mass / 6.0);  // a one-metre cube's
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    // A first build starts with the velocities stored in the state. Later builds keep the Bullet
    // body, so its current velocity survives a change of shape.
    if (!st.body) {
        st.body = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
        st.body->setWorldTransform(toBullet(ownPosition, ownRotation));
        st.body->setInterpolationWorldTransform(st.body->getWorldTransform());
        st.body->setLinearVelocity(toBullet(st.velocity));
        st.body->setAngularVelocity(toBullet(st.angularVelocity));
    } else {
        if (own.localPosition() != st.writtenPosition || own.localRotation() != st.writtenRotation) {
            // Moved by code since the last step (a teleport in the frame of the switch): the
            // rebuilt body starts where it was put.
            st.body->setWorldTransform(toBullet(ownPosition, ownRotation));
            st.body->setInterpolationWorldTransform(st.body->getWorldTransform());
        }
        st.body->setCollisionShape(shape);
        st.body->setMassProps(mass, inertia);
        // The inertia in world space is derived from the local one and the rotation, and must be
        // recomputed after the new mass is set.
        st.body->updateInertiaTensor();
    }
    // The old compound is freed only here, after the body has been given its new shape.
    st.compound = std::move(compound);
    // Setting a mass of zero marks the body as static, so the flags are settled after the mass,
    // not before.
    int flags =
        st.body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    st.body->setCollisionFlags(flags);
    if (dynamic) {
        // Forced because the plain setter ignores a body whose deactivation is disabled; one that
        // was kinematic until now could otherwise never sleep again.
        st.body->forceActivationState(ACTIVE_TAG);
    } else {
        st.body->forceActivationState(DISABLE_DEACTIVATION);
        st.body->setLinearVelocity(btVector3(0, 0, 0));
        st.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Without this flag, adding the body to the world would overwrite its gravity with the
    // world's. The gravity below comes after the mass because Bullet stores it as a force.
    st.body->setFlags(st.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    st.body->setGravity(body.useGravity() ? toBullet(Physics::settings().gravity) : btVector3(0, 0, 0));
    st.body->setDamping(body.drag(), body.angularDrag());
    if (dynamic && !parts.empty()) {
        // Swept-sphere continuous collision for anything that moves more than half its size per
        // sub-step: thin track meshes cannot be jumped over between two sub-steps.
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 extent = (high - low) * 0.5;
        // A box of 2 by 1 by 4 has a smallest half extent of 0.5: sweeping starts above 0.5 per
        // sub-step, with a sphere of radius 0.45 that stays inside the box.
        const double smallest = std::min({extent.x(), extent.y(), extent.z()});
        st.body->setCcdMotionThreshold(smallest);
        st.body->setCcdSweptSphereRadius(smallest * 0.9);
    }
    // The list has the same order as the compound's children, so a child number from Bullet is
    // also the index of its collider.
    st.owner.colliders = parts;
    st.owner.body = &body;
    st.body->setUserPointer(&st.owner);
    dynamics_->addRigidBody(st.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    st.inWorld = true;
    st.shapeDirty = false;
    // Remembering the pose marks it as already applied, so the next sync does not take this
    // rebuild for a move made by code.
    st.writtenPosition = own.localPosition();
    st.writtenRotation = own.localRotation();
    st.kinematicMoving = false;
}

// ---- Stepping ------------------------------------------------------------------------------------

void BulletWorld::syncFromTransforms() {
    // Carries moves made by game code into Bullet. Colliders without an object of their own are
    // skipped, since they follow their body's shape.
    for (Collider* collider : colliders_)
        if (collider->state().object) placeStandalone(*collider, false);
    for (Rigidbody* body : bodies_) {
        BodyState& st = body->state();
        if (!st.inWorld) continue;
        const engine::Transform& t = body->transform();
        // writeBodies stores the pose it has written, so a difference here means that someone else
        // moved the body.
        if (t.localPosition() == st.writtenPosition && t.localRotation() == st.writtenRotation) continue;
        const btTransform pose = toBullet(t.position(), t.rotation());
        if (body->isKinematic()) {
            // A kinematic move is not applied at once; step spreads it from here to the target
            // over the sub-steps.
            st.kinematicFrom = st.body->getWorldTransform();
            st.kinematicTo = pose;
            st.kinematicMoving = true;
        } else {
            // Moved by code: a teleport that keeps the velocity.
            st.body->setWorldTransform(pose);
            st.body->setInterpolationWorldTransform(pose);
            // A sleeping body has to be woken, or it would hang where it was put.
            st.body->activate(true);
        }
        st.writtenPosition = t.localPosition();
        st.writtenRotation = t.localRotation();
    }
}

// Flushing comes first so that the sync finds every body built. Forces and kinematic targets last
// for the whole fixed step and are cleared after the final sub-step.
void BulletWorld::step(double fixedStep) {
    flush();
    const PhysicsSettings& settings = Physics::settings();
    dynamics_->getSolverInfo().m_numIterations = settings.solverIterations;
    const btVector3 gravity = toBullet(settings.gravity);
    // Each body carries its own gravity, so a changed setting is handed to the existing ones;
    // bodies built later read the setting themselves.
    if (gravity != appliedGravity_) {
        appliedGravity_ = gravity;
        for (Rigidbody* body : bodies_)
            if (body->state().body && body->useGravity()) body->state().body->setGravity(gravity);
    }
    syncFromTransforms();

    const int substeps = std::max(settings.substeps, 1);
    const double h = fixedStep / substeps;
    for (int i = 1; i <= substeps; ++i) {
        for (Rigidbody* body : bodies_) {
            BodyState& st = body->state();
            if (!st.inWorld) continue;
            if (st.kinematicMoving) {
                // With 4 sub-steps the shares are 0.25, 0.5, 0.75 and 1, so the last one lands on
                // the target.
                const double share = double(i) / substeps;
                btTransform pose;
                pose.setOrigin(st.kinematicFrom.getOrigin().lerp(st.kinematicTo.getOrigin(), share));
                pose.setRotation(st.kinematicFrom.getRotation().slerp(st.kinematicTo.getRotation(), share));
                // Only the world transform is set. Bullet derives a kinematic body's velocity from
                // its distance to the interpolation transform, and that velocity is what carries
                // or pushes the things it touches.
                st.body->setWorldTransform(pose);
            } else if (!body->isKinematic() &&
                       (st.force != engine::Vec3(0.0) || st.acceleration != engine::Vec3(0.0))) {
                // Bullet clears applied forces after each step call, so they are applied anew in
                // each sub-step. An acceleration becomes a force by the mass: 3 on a mass of 1200
                // adds 3600.
                st.body->applyCentralForce(toBullet(st.force + st.acceleration * body->mass()));
                st.body->activate(true);
            }
        }
        // One fixed sub-step per call: Bullet's own accumulator never decides how many.
        dynamics_->stepSimulation(h, 0, h);
    }
    for (Rigidbody* body : bodies_) {
        BodyState& st = body->state();
        st.force = st.acceleration = engine::Vec3(0.0);
        st.kinematicMoving = false;
    }
    writeBodies();
    for (VehicleController* vehicle : vehicles_) {
        const btRaycastVehicle* v = vehicle->state().vehicle.get();
        if (!v) continue;
        // The numbers follow the order in which the wheels were added to the Bullet vehicle;
        // adding them in another order would swap these flags.
        vehicle->groundedFL = v->getWheelInfo(0).m_raycastInfo.m_isInContact;
        vehicle->groundedFR = v->getWheelInfo(1).m_raycastInfo.m_isInContact;
        vehicle->groundedRL = v->getWheelInfo(2).m_raycastInfo.m_isInContact;
        vehicle->groundedRR = v->getWheelInfo(3).m_raycastInfo.m_isInContact;
    }
}

void BulletWorld::writeBodies() {
    for (Rigidbody* body : bodies_) {
        BodyState& st = body->state();
        // Kinematic bodies take their pose from the transform, not the other way round, and a
        // sleeping body has not moved.
        if (!st.inWorld || body->isKinematic() || !st.body->isActive()) continue;
        engine::Transform& t = body->transform();
        const btTransform& pose = st.body->getWorldTransform();
        t.setPosition(fromBullet(pose.getOrigin()));
        t.setRotation(fromBullet(pose.getRotation()));
        // The local pose is read back instead of reusing Bullet's values, because the conversion
        // through the parent may round and the next sync compares exactly.
        st.writtenPosition = t.localPosition();
        st.writtenRotation = t.localRotation();
    }
}

// ---- Events --------------------------------------------------------------------------------------

void BulletWorld::collectPairs(std::vector<Pair>& now) const {
    // One entry per contact point, reduced further down to one pair per two colliders. The result
    // comes out sorted by key, as dispatchEvents needs it.
    struct Touch {
        Collider* a;
        Collider* b;
        bool touching;
    };
    std::vector<Touch> touches;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const auto* owner0 = static_cast<const PhysicsObject*>(manifold->getBody0()->getUserPointer());
        const auto* owner1 = static_cast<const PhysicsObject*>(manifold->getBody1()->getUserPointer());
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& point = manifold->getContactPoint(k);
            Collider* c0 = owner0->colliderAt(point.m_index0);
            Collider* c1 = owner1->colliderAt(point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The lower id goes first, so a pair has the same key whichever way round Bullet
            // reports it.
            if (c0->id() > c1->id()) std::swap(c0, c1);
            // Bullet also keeps points that are still slightly apart; only a distance of zero or
            // less counts as touching.
            touches.push_back({c0, c1, point.getDistance() <= 0.0});
        }
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        return std::pair(x.a->id(), x.b->id()) < std::pair(y.a->id(), y.b->id());
    });
    for (std::size_t i = 0; i < touches.size();) {
        std::size_t j = i;
        bool touching = false;
        // Equal pairs lie next to each other after the sort, so one pass joins the points of all
        // manifolds; a single touching point is enough.
        while (j < touches.size() && touches[j].a == touches[i].a && touches[j].b == touches[i].b)
            touching |= touches[j++].touching;
        Collider* a = touches[i].a;
        Collider* b = touches[i].b;
        const auto key = std::pair(a->id(), b->id());
        // A pair starts touching at a point of contact and stays until its last point is gone.
        const auto found = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                                            [](const Pair& p, const auto& k) { return p.key() < k; });
        const bool before = found != pairs_.end() && found->key() == key;
        // A new pair at distance 0.01 is not reported, at -0.002 it enters, and back at 0.01 it
        // stays. This keeps a resting contact from flickering between enter and exit.
        if (touching || before) now.push_back({key.first, key.second, a, b, a->isTrigger() || b->isTrigger()});
        i = j;
    }
}

// Walks the old and new sorted lists side by side. Old (1,2), (1,4) and new (1,4), (2,3) give an
// exit for (1,2) if it was a trigger pair, nothing for (1,4) and an enter for (2,3).
void BulletWorld::dispatchEvents() {
    std::vector<Pair> now;
    collectPairs(now);
    std::vector<Event> events;
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < now.size()) {
        if (j == now.size() || (i < pairs_.size() && pairs_[i].key() < now[j].key())) {
            // Only trigger pairs report their end; a collision that ends is dropped without an
            // event.
            if (pairs_[i].trigger) events.push_back({Event::Kind::TriggerExit, pairs_[i].a, pairs_[i].b});
            ++i;
        } else if (i == pairs_.size() || now[j].key() < pairs_[i].key()) {
            events.push_back(
                {now[j].trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, now[j].a, now[j].b});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // The new list is in place before any hook runs, because a hook may remove a collider and so
    // erase pairs from it. The events are walked from a separate list for the same reason.
    pairs_ = std::move(now);
    for (const Event& event : events) deliver(event);
}

namespace {

void notifyObject(engine::Object& receiver, engine::Object& other, void (engine::Behaviour::*hook)(engine::Object&)) {
    if (!receiver.activeInHierarchy() || receiver.isDestroyRequested()) return;
    const auto components = receiver.components();  // a copy: hooks may add components
    for (const auto& component : components) {
        auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get());
        if (!behaviour) continue;
        // An earlier hook may have switched off or destroyed this object or behaviour.
        if (receiver.isDestroyRequested() || !behaviour->isActiveAndEnabled()) continue;
        (behaviour->*hook)(other);
    }
}

// The collider's own object hears of the event first, then the body's object if that is another
// one. The second call is dropped when the first has unregistered the collider.
void notifySide(Collider& collider, engine::Object& other, void (engine::Behaviour::*hook)(engine::Object&)) {
    engine::Object& own = collider.object();
    Rigidbody* body = collider.attachedRigidbody();
    engine::Object* bodyObject = body ? &body->object() : nullptr;
    notifyObject(own, other, hook);
    if (bodyObject && bodyObject != &own && collider.state().registered) notifyObject(*bodyObject, other, hook);
}

}  // namespace

// The events were collected before any hook ran, so either collider may be gone by now; an event
// missing one side is dropped whole.
void BulletWorld::deliver(const Event& event) {
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    auto live = [](Collider* c) { return c && c->state().registered; };
    if (!live(a) || !live(b)) return;
    void (engine::Behaviour::*hook)(engine::Object&) = &engine::Behaviour::onCollisionEnter;
    if (event.kind == Event::Kind::TriggerEnter) hook = &engine::Behaviour::onTriggerEnter;
    if (event.kind == Event::Kind::TriggerExit) hook = &engine::Behaviour::onTriggerExit;
    notifySide(*a, b->object(), hook);
    // Checked again, since the hooks of the first side may have removed either collider.
    if (live(a) && live(b)) notifySide(*b, a->object(), hook);
}

// ---- Queries -------------------------------------------------------------------------------------

std::optional<RaycastHit> BulletWorld::raycast(engine::Vec3 origin, engine::Vec3 direction, double maxDistance,
                                               QueryTriggers triggers) {
    // Lets the ray find colliders that were added since the last step.
    flush();
    const double length = glm::length(direction);
    // The negated comparison also turns away a distance that is not a number.
    if (length == 0.0 || !(maxDistance > 0.0)) return std::nullopt;
    const btVector3 from = toBullet(origin);
    // The direction is normalised, so its length does not matter: (0, 0, 5) with a distance of 10
    // ends 10 away. A hit fraction of 0.25 then means a distance of 2.5.
    const btVector3 to = toBullet(origin + direction / length * maxDistance);
    ClosestHit hit(from, to, triggers == QueryTriggers::Hit);
    dynamics_->rayTest(from, to, hit);
    if (!hit.hasHit()) return std::nullopt;
    const auto* owner = static_cast<const PhysicsObject*>(hit.m_collisionObject->getUserPointer());
    Collider* collider = owner ? owner->colliderAt(hit.child) : nullptr;
    if (!collider) return std::nullopt;
    return RaycastHit{fromBullet(hit.m_hitPointWorld), glm::normalize(fromBullet(hit.m_hitNormalWorld)),
                      hit.m_closestHitFraction * maxDistance, collider};
}

}  // namespace physics
