// The rays of a car's wheels: the closest solid collider below each wheel, never the car itself
// nor a trigger volume it drives through. Private to physics/.
#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletDynamicsCommon.h>

#include "physics/internal/bullet_world.h"

namespace physics {

class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}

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
    class Ray : public btCollisionWorld::ClosestRayResultCallback {
    public:
        Ray(const btVector3& from, const btVector3& to, const btRigidBody& chassis)
            : ClosestRayResultCallback(from, to), chassis_(chassis) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object == &chassis_ || !object->hasContactResponse()) return false;
            // Parts of the car with their own objects belong to the same body.
            const auto* owner = static_cast<const PhysicsObject*>(object->getUserPointer());
            const auto* car = static_cast<const PhysicsObject*>(chassis_.getUserPointer());
            return !(owner && car && owner->body && owner->body == car->body);
        }

    private:
        const btRigidBody& chassis_;
    };

    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
};

}  // namespace physics
