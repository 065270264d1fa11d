// Physics: the simulated world of the current runtime, its settings and its queries.
//
// There is one physics world per runtime. It comes into being with the first rigid body,
// collider or query, and from then on advances once per fixed step of the runtime (0.02 s of
// scaled time) through three fixed-step hooks, in this order:
//
//   kOrderVehicles   each car turns its input into engine force, brakes and steering
//   kOrderWorldStep  colliders and bodies switched on or moved by code take their place; the
//                    simulation advances by `substeps` equal sub-steps (never a variable number);
//                    bodies write their new places into their objects' transforms
//   kOrderEvents     trigger enter / exit and collision enter events of that step reach the
//                    behaviours (physics/collider.h says who hears what, in which order)
//
// A step does the same arithmetic for the same inputs every time, so runs repeat to the bit.
// Axes are the engine's (Y up, Z forward, X right); so are all values here: metres, seconds,
// kilograms, radians per second for angular velocities.
//
//     if (auto hit = physics::Physics::raycast(origin, transform().forward(), 6.0))
//         if (hit->object().name() == "pasted__polySurface1") return;
#pragma once

#include <optional>

#include "engine/math.h"
#include "engine/object.h"

namespace physics {

class Collider;

inline constexpr int kOrderVehicles = 100;
inline constexpr int kOrderWorldStep = 200;
inline constexpr int kOrderEvents = 300;

struct PhysicsSettings {
    engine::Vec3 gravity{0.0, -9.81, 0.0};  // m/s²
    // Equal sub-steps per fixed step: 4 keeps a car at 60 m/s moving 0.3 m per sub-step, so wheels
    // and the swept chassis meet thin track meshes instead of passing through them.
    int substeps = 4;
    int solverIterations = 10;  // constraint solver passes per sub-step
};

enum class QueryTriggers { Ignore, Hit };

struct RaycastHit {
    engine::Vec3 point;   // where the ray meets the collider, world axes
    engine::Vec3 normal;  // the surface normal there, unit length
    double distance = 0;  // from the ray's origin, metres
    Collider* collider = nullptr;

    engine::Object& object() const;
};

class Physics {
public:
    static const PhysicsSettings& settings();
    // Takes effect from the next step. Resets with every launch.
    static void configure(const PhysicsSettings& settings);

    // The first collider hit along the ray from `origin` in `direction` (any length) within
    // `maxDistance` metres. Trigger colliders are passed through unless asked for.
    static std::optional<RaycastHit> raycast(engine::Vec3 origin, engine::Vec3 direction, double maxDistance,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace physics
