/*
 * Drives a four-wheeled car through Bullet's btRaycastVehicle. Enabling the controller joins it to
 * the physics world, where rebuildVehicle turns the settings into a Bullet vehicle on the chassis
 * of the Rigidbody on the same object. driveVehicles then turns input and forward speed into
 * steering, engine force and brake for each wheel, and update copies the wheel poses Bullet
 * computed onto the models. Both sides share VehicleState, whose vehicle pointer is null while
 * nothing is built, so code reading it tests it first.
 */
#include "physics/vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/time.h"
#include "physics/cameras.h"
#include "physics/internal/bullet_world.h"
#include "physics/internal/vehicle_raycaster.h"
#include "physics/mobile_input.h"

namespace physics {

namespace {
// Wheel order inside Bullet's vehicle.
constexpr int kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3;
constexpr double kCameraReverseSpeed = 7.0;      // units of follow distance per scaled second
constexpr double kCameraReverseDistance = 17.0;  // the pull stops at or below this distance
// Below this forward speed (m/s) pulling back reverses instead of braking, and pushing forward
// while rolling back drives instead of braking.
constexpr double kStoppedSpeed = 1.0;

bool isFront(int wheel) { return wheel == kFrontLeft || wheel == kFrontRight; }
}  // namespace

VehicleController::VehicleController() : state_(std::make_unique<VehicleState>()) {}

// Leaves the world here because state_ is destroyed only after this body has run.
VehicleController::~VehicleController() { leaveWorld(*this); }

void VehicleController::onEnable() { joinWorld(*this); }

void VehicleController::onDisable() { leaveWorld(*this); }

// Only marks the wheels as outdated. Outside a world there is nobody to notify, but the flag stays
// set.
void VehicleController::refresh() {
    state_->dirty = true;
    if (state_->world) state_->world->structureChanged();
}

double VehicleController::forwardSpeed() const {
    // Looked up on every call, so no pointer can go stale; a car without a Rigidbody reads as
    // standing still.
    const auto* body = object().getComponent<Rigidbody>();
    return body ? body->localVelocity().z : 0.0;
}

double VehicleController::steeringAngle() const { return state_->steering; }

WheelContact VehicleController::wheelContact(int wheel) const {
    const btRaycastVehicle* vehicle = state_->vehicle.get();
    // With no vehicle built or an index out of range, the caller gets the default contact: not
    // grounded, normal up, grip 1.
    if (!vehicle || wheel < 0 || wheel >= vehicle->getNumWheels()) return {};
    const btWheelInfo& info = vehicle->getWheelInfo(wheel);
    return {info.m_raycastInfo.m_isInContact, fromBullet(info.m_raycastInfo.m_contactPointWS),
            fromBullet(info.m_raycastInfo.m_contactNormalWS), double(info.m_skidInfo)};
}

void VehicleController::update() {
    if (cameraReverse) {
        if (boostEffect && !boostEffect->children().empty()) boostEffect->children().front()->setActive(false);
        if (engine::Object* camera = engine::findObject(ChaseCamera::kObjectName)) {
            if (auto* chase = camera->getComponent<ChaseCamera>()) {
                // Starting from 24, the pull takes one scaled second to reach 17. A distance
                // already at or below 17 still loses one frame's pull before the flag clears; with
                // no chase camera found, the request stays set.
                chase->distance -= kCameraReverseSpeed * engine::Time::deltaTime();
                if (chase->distance <= kCameraReverseDistance) cameraReverse = false;
            }
        }
    }
    if (const btRaycastVehicle* vehicle = state_->vehicle.get()) {
        for (int i = 0; i < 4; ++i) {
            engine::Object* wheel = wheelModels[std::size_t(i)].get();
            if (!wheel) continue;
            const btTransform& pose = vehicle->getWheelInfo(i).m_worldTransform;
            wheel->transform().setPosition(fromBullet(pose.getOrigin()));
            wheel->transform().setRotation(fromBullet(pose.getRotation()));
        }
    }
}

// ---- The Bullet side -------------------------------------------------------------------------

void BulletWorld::rebuildVehicle(VehicleController& controller) {
    VehicleState& st = controller.state();
    // Also leaves dirty set, so the early return below keeps the rebuild pending.
    removeVehicleFromWorld(controller);
    auto* body = controller.object().getComponent<Rigidbody>();
    // Without its body in the world the car waits; adding the body rebuilds it.
    if (!body || !body->state().registered || !body->state().inWorld) return;
    st.dirty = false;

    const VehicleSettings& s = controller.settings;
    btRaycastVehicle::btVehicleTuning& tuning = st.tuning;
    tuning.m_suspensionStiffness = s.suspensionStiffness;
    tuning.m_suspensionCompression = s.suspensionCompressionDamping;
    tuning.m_suspensionDamping = s.suspensionReboundDamping;
    // Bullet wants centimetres here: 0.25 m becomes 25.
    tuning.m_maxSuspensionTravelCm = s.suspensionTravel * 100.0;
    tuning.m_frictionSlip = s.grip;
    tuning.m_maxSuspensionForce = s.maxSuspensionForce;

    btRigidBody& chassis = *body->state().body;
    st.body = body;
    st.raycaster = std::make_unique<VehicleRaycaster>(*dynamics_, chassis);
    st.vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, st.raycaster.get());
    // Right X, up Y, forward Z. The axle points to -X so that Bullet's forward (normal x axle)
    // is +Z, and a positive steering value turns the wheels towards +X, to the right.
    st.vehicle->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    const engine::Vec3 mounts[4] = {s.frontLeft, s.frontRight, s.rearLeft, s.rearRight};
    // Bullet numbers wheels in the order they are added, so mounts must follow the kFrontLeft to
    // kRearRight constants. addWheel reads the tuning, which therefore has to be filled in by now.
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& wheel = st.vehicle->addWheel(toBullet(mounts[i]), down, axle, s.suspensionRestLength,
                                                  s.wheelRadius, tuning, isFront(i));
        wheel.m_rollInfluence = s.rollInfluence;
    }
    st.vehicle->resetSuspension();
    // A sleeping chassis would not respond to the engine, so a parked car must never fall asleep.
    chassis.setActivationState(DISABLE_DEACTIVATION);
    dynamics_->addAction(st.vehicle.get());
}

void BulletWorld::removeVehicleFromWorld(VehicleController& controller) {
    VehicleState& st = controller.state();
    // The world holds a plain pointer to the action, so it is removed before the vehicle dies; the
    // vehicle in turn goes before the raycaster it points to. The steering angle is left alone and
    // survives a rebuild.
    if (st.vehicle) dynamics_->removeAction(st.vehicle.get());
    st.vehicle.reset();
    st.raycaster.reset();
    st.body = nullptr;
    st.dirty = true;
}

void BulletWorld::driveVehicles(double step) {
    flush();
    const double h = substep();
    for (VehicleController* controller : vehicles_) {
        VehicleState& st = controller->state();
        btRaycastVehicle* vehicle = st.vehicle.get();
        if (!vehicle) continue;
        const VehicleSettings& s = controller->settings;
        const DriveInput input = controller->canControl ? MobileInput::read() : DriveInput{};
        const double speed = controller->forwardSpeed();

        // Steering: the wheels turn towards the wanted angle at a limited rate; the reach of the
        // wheel shrinks with speed.
        const double share = s.topSpeed > 0.0 ? std::clamp(std::abs(speed) / s.topSpeed, 0.0, 1.0) : 0.0;
        // With the default settings, 30 m/s is half of top speed, giving 35 + (6 - 35) × 0.5 =
        // 20.5 degrees.
        const double reach = s.steerAngle + (s.steerAngleAtTopSpeed - s.steerAngle) * share;
        const double turn = s.steerSpeed * step;
        // Kept in degrees and converted for Bullet below. At 240 degrees per second, a 0.02 s step
        // moves the wheels at most 4.8 degrees.
        st.steering += std::clamp(input.steer * reach - st.steering, -turn, turn);
        vehicle->setSteeringValue(glm::radians(st.steering), kFrontLeft);
        vehicle->setSteeringValue(glm::radians(st.steering), kFrontRight);

        double engineForce = 0.0, brake = 0.0;
        // Throttle against the rolling direction brakes, otherwise it drives. With default
        // settings, full reverse throttle at 5 m/s brakes with 4000 N per wheel, while at 0.5 m/s
        // it gives -4500 N of engine force. Past a speed limit both values stay zero, leaving
        // rolling resistance to slow the car.
        if (input.throttle > 0.0) {
            if (speed < -kStoppedSpeed) {
                brake = input.throttle * s.brakeForce;
            } else if (speed < s.topSpeed) {
                engineForce = input.throttle * s.engineForce;
            }
        } else if (input.throttle < 0.0) {
            if (speed > kStoppedSpeed) {
                brake = -input.throttle * s.brakeForce;
            } else if (speed > -s.reverseTopSpeed) {
                engineForce = input.throttle * s.engineForce * s.reverseFactor;
            }
        }
        const int driven = s.drive == Drive::All ? 4 : 2;
        for (int i = 0; i < 4; ++i) {
            const bool rear = !isFront(i);
            // For Front the comparison holds on the front wheels, for Rear on the rear ones.
            const bool drives = s.drive == Drive::All || (s.drive == Drive::Front) == !rear;
            double force = drives ? engineForce / driven : 0.0;
            // Bullet reads a wheel's brake as the largest impulse of one sub-step.
            double wheelBrake = brake > 0.0 ? brake : (force == 0.0 ? s.rollingResistance : 0.0);
            // Cuts the drive to the rear wheels even when they are the driven ones; front wheels
            // keep theirs. Taking the larger value keeps the handbrake from weakening a stronger
            // foot brake.
            if (input.handbrake && rear) {
                force = 0.0;
                wheelBrake = std::max(wheelBrake, s.handbrakeForce);
            }
            vehicle->applyEngineForce(force, i);
            // Newtons times sub-step seconds give the impulse: 4000 N over 0.01 s is 40 N·s.
            // Bullet keeps the last force and brake, so both are written for each wheel even when
            // zero.
            vehicle->setBrake(wheelBrake * h, i);
        }
    }
}

}  // namespace physics
