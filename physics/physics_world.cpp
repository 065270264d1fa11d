/*
 * Holds the process-wide physics settings and forwards ray queries to the current runtime's world.
 */
#include "physics/physics_world.h"

#include "engine/process_state.h"
#include "physics/collider.h"
#include "physics/internal/bullet_world.h"

namespace physics {

namespace {
PhysicsSettings current;
const bool registered = engine::ProcessState::add([] { current = {}; });
}  // namespace

// Needs a hit with its collider set; a default-made RaycastHit holds null.
engine::Object& RaycastHit::object() const { return collider->object(); }

const PhysicsSettings& Physics::settings() { return current; }

// Only stores the values; Rigidbody::setUseGravity, for one, reads them when called.
void Physics::configure(const PhysicsSettings& settings) { current = settings; }

std::optional<RaycastHit> Physics::raycast(engine::Vec3 origin, engine::Vec3 direction, double maxDistance,
                                           QueryTriggers triggers) {
    return BulletWorld::acquire()->raycast(origin, direction, maxDistance, triggers);
}

}  // namespace physics
