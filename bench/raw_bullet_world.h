// RawBulletWorld: a world built straight on Bullet, for the benchmarks that measure the physics
// layer against what Bullet alone costs for the same bodies and the same raycast car.
//
//     RawBulletWorld world(physics::PhysicsSettings{});
//     world.addStatic(world.triangleMesh(corners), {});
//     world.addCar(world.box({0.9, 0.35, 2.1}), 1200, start, physics::VehicleSettings{});
//     for (int i = 0; i < 250; ++i) world.step(0.02, physics::PhysicsSettings{}.substeps);
//
// The car drives at half its engine force on each rear wheel, as the engine's car does at full
// throttle. Shapes belong to the world; one shape may serve many bodies. The world is set up as
// the physics layer sets up its own: the solver's passes of PhysicsSettings, and only moving
// bodies have their bounds refreshed each sub-step (static ones never move here).
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math.h"
#include "physics/physics_world.h"
#include "physics/vehicle.h"

namespace bench {

class RawBulletWorld {
public:
    explicit RawBulletWorld(const physics::PhysicsSettings& settings)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(vector(settings.gravity));
        world_.getSolverInfo().m_numIterations = settings.solverIterations;
        world_.setForceUpdateAllAabbs(false);
    }

    ~RawBulletWorld() {
        if (vehicle_) world_.removeAction(vehicle_.get());
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }

    static btVector3 vector(engine::Vec3 v) { return btVector3(v.x, v.y, v.z); }
    static btTransform at(engine::Vec3 position, engine::Quat rotation = engine::identityRotation()) {
        return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), vector(position));
    }

    // A static triangle mesh of world-space corners, three a triangle.
    btCollisionShape* triangleMesh(const std::vector<engine::Vec3>& corners) {
        auto& mesh = *meshes_.emplace_back(std::make_unique<btTriangleMesh>(true, false));
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
            mesh.addTriangle(vector(corners[i]), vector(corners[i + 1]), vector(corners[i + 2]), false);
        return own(std::make_unique<btBvhTriangleMeshShape>(&mesh, true));
    }
    btCollisionShape* box(engine::Vec3 halfExtents) { return own(std::make_unique<btBoxShape>(vector(halfExtents))); }
    btCollisionShape* sphere(double radius) { return own(std::make_unique<btSphereShape>(radius)); }
    btCollisionShape* own(std::unique_ptr<btCollisionShape> shape) {
        shapes_.push_back(std::move(shape));
        return shapes_.back().get();
    }

    // flags: btCollisionObject::CF_NO_CONTACT_RESPONSE makes a trigger volume.
    void addStatic(btCollisionShape* shape, const btTransform& transform, int flags = 0) {
        btRigidBody* body = addBody(shape, 0.0, transform);
        body->setCollisionFlags(body->getCollisionFlags() | flags);
    }
    btRigidBody* addDynamic(btCollisionShape* shape, double mass, const btTransform& transform) {
        return addBody(shape, mass, transform);
    }

    // The raycast car: its body and four wheels mounted and tuned as the settings say.
    void addCar(btCollisionShape* chassis, double mass, const btTransform& transform,
                const physics::VehicleSettings& s) {
        btRigidBody* car = addBody(chassis, mass, transform);
        car->setActivationState(DISABLE_DEACTIVATION);
        tuning_.m_suspensionStiffness = s.suspensionStiffness;
        tuning_.m_suspensionCompression = s.suspensionCompressionDamping;
        tuning_.m_suspensionDamping = s.suspensionReboundDamping;
        tuning_.m_maxSuspensionTravelCm = s.suspensionTravel * 100;
        tuning_.m_frictionSlip = s.grip;
        tuning_.m_maxSuspensionForce = s.maxSuspensionForce;
        raycaster_ = std::make_unique<SolidRaycaster>(world_, *car);
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, car, raycaster_.get());
        vehicle_->setCoordinateSystem(0, 1, 2);
        const engine::Vec3 mounts[4] = {s.frontLeft, s.frontRight, s.rearLeft, s.rearRight};
        for (int i = 0; i < 4; ++i)
            vehicle_->addWheel(vector(mounts[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0), s.suspensionRestLength,
                               s.wheelRadius, tuning_, i < 2);
        world_.addAction(vehicle_.get());
        engineForce_ = s.engineForce / 2;
    }

    // One fixed step of equal sub-steps, the car at full throttle.
    void step(double seconds, int substeps) {
        if (vehicle_) {
            vehicle_->applyEngineForce(engineForce_, 2);
            vehicle_->applyEngineForce(engineForce_, 3);
        }
        for (int i = 0; i < substeps; ++i) world_.stepSimulation(seconds / substeps, 0, seconds / substeps);
    }

private:
    // Bullet's plain wheel ray, passing through the car itself and trigger volumes as the physics
    // layer's does (a wheel must not stand on a trigger).
    class SolidRaycaster : public btVehicleRaycaster {
    public:
        SolidRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}
        void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
            Ray ray(from, to, chassis_);
            world_.rayTest(from, to, ray);
            if (!ray.hasHit()) return nullptr;
            auto* ground = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
            if (!ground) return nullptr;
            result.m_hitPointInWorld = ray.m_hitPointWorld;
            result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
            result.m_distFraction = ray.m_closestHitFraction;
            return ground;
        }

    private:
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            Ray(const btVector3& from, const btVector3& to, const btRigidBody& chassis)
                : ClosestRayResultCallback(from, to), chassis(chassis) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return object != &chassis && object->hasContactResponse();
            }
            const btRigidBody& chassis;
        };
        btDynamicsWorld& world_;
        const btRigidBody& chassis_;
    };

    btRigidBody* addBody(btCollisionShape* shape, double mass, const btTransform& transform) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
        body->setWorldTransform(transform);
        world_.addRigidBody(body.get());
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    double engineForce_ = 0;
};

}  // namespace bench
