// VehicleController: a four-wheeled car on raycast wheels.
//
// The car object carries a Rigidbody (its mass is the car's) and colliders for its body; the
// controller hangs four wheels on it. Each wheel is a ray along the car's down axis from its
// mounting point, held by a spring and damper; a wheel whose ray meets a collider touches the
// ground (`groundedFL` ... `groundedRR`, refreshed after every physics step). The engine pushes
// the driven wheels until the car's forward speed reaches the top speed; pulling back brakes
// while the car rolls forward and reverses once it has (nearly) stopped; the handbrake locks the
// rear wheels. Steering turns the front wheels, less the faster the car goes.
//
// Input comes from physics::MobileInput every physics step while `canControl` is set. The
// settings are one struct per car model, read when the controller goes into the world; call
// refresh() after changing them later.
//
// Camera reverse: a press sets `cameraReverse`. At the start of each frame update while it is set,
// the controller turns off the first child of `boostEffect`, finds the chase camera object by its
// name (ChaseCamera::kObjectName) and pulls that camera's follow distance in by 7 units per
// second of scaled time, and clears the flag once the distance is 17 or less.
//
//     auto* car = object->addComponent<physics::VehicleController>();
//     car->settings = physics::VehicleSettings{};    // one per car model
//     car->boostEffect = boostObject;
#pragma once

#include <array>
#include <memory>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace physics {

struct VehicleState;

enum class Drive { Rear, Front, All };

struct VehicleSettings {
    // Wheel mounting points in the car's own axes, metres: the top of each spring.
    engine::Vec3 frontLeft{-0.8, 0.0, 1.3};
    engine::Vec3 frontRight{0.8, 0.0, 1.3};
    engine::Vec3 rearLeft{-0.8, 0.0, -1.3};
    engine::Vec3 rearRight{0.8, 0.0, -1.3};
    double wheelRadius = 0.35;                  // metres
    double suspensionRestLength = 0.3;          // spring length at rest, metres
    double suspensionTravel = 0.25;             // how far a spring may compress, metres
    double suspensionStiffness = 40.0;          // spring rate per kilogram of car, N/m/kg
    double suspensionCompressionDamping = 5.0;  // per kilogram of car while compressing
    double suspensionReboundDamping = 3.0;      // per kilogram of car while extending
    double maxSuspensionForce = 200000.0;       // newtons per wheel
    double grip = 2.5;                          // tyre friction coefficient: sideways and driving grip
    double rollInfluence = 0.1;  // 0: wheel forces act at the centre of mass (no roll) .. 1: at the contact
    Drive drive = Drive::Rear;
    double engineForce = 9000.0;        // newtons over all driven wheels, at full throttle
    double topSpeed = 60.0;             // metres per second forward; the engine stops pushing there
    double reverseTopSpeed = 12.0;      // metres per second backward
    double reverseFactor = 0.5;         // share of the engine force when reversing
    double brakeForce = 4000.0;         // newtons per wheel at full brake
    double handbrakeForce = 6000.0;     // newtons per rear wheel
    double rollingResistance = 50.0;    // newtons per wheel when neither driving nor braking
    double steerAngle = 35.0;           // degrees, at standstill
    double steerAngleAtTopSpeed = 6.0;  // degrees, at top speed (linear in between)
    double steerSpeed = 240.0;          // degrees per second the wheels turn towards the wanted angle
};

// Where one wheel meets the ground after the last physics step, for looks (tyre smoke, skid marks);
// reading it changes nothing.
struct WheelContact {
    bool grounded = false;
    engine::Vec3 point{0.0};             // world, on the ground under the wheel
    engine::Vec3 normal{0.0, 1.0, 0.0};  // of the ground
    double grip = 1.0;                   // 1: the tyre holds; towards 0: it slides sideways
};

class VehicleController : public engine::Behaviour {
public:
    VehicleController();
    ~VehicleController() override;

    VehicleSettings settings;
    bool canControl = true;      // reads MobileInput when set; otherwise rolls freely
    bool cameraReverse = false;  // the camera-reverse request (see above)
    engine::Ref<engine::Object> boostEffect;
    // Optional wheel models, placed and spun every frame: front left, front right, rear left,
    // rear right.
    std::array<engine::Ref<engine::Object>, 4> wheelModels;

    // Wheel contact of the last physics step.
    bool groundedRL = false;
    bool groundedFL = false;
    bool groundedRR = false;
    bool groundedFR = false;

    // Forward speed, metres per second (negative backward).
    double forwardSpeed() const;
    // The wheels' current steering angle, degrees (positive: right).
    double steeringAngle() const;
    // Wheel 0..3 (front left, front right, rear left, rear right) on the ground.
    WheelContact wheelContact(int wheel) const;
    // Rebuilds the wheels from `settings` at the next physics step.
    void refresh();

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Internal to the physics layer.
    VehicleState& state() const { return *state_; }

private:
    std::unique_ptr<VehicleState> state_;
};

}  // namespace physics
