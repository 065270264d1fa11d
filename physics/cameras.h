// The two car cameras: a chase camera and a smooth-follow camera, behaviours on the camera
// object (the object with the engine::Camera). Both place the camera after every object has
// updated (late update), behind and above their target, easing towards where they want to be.
// The game enables exactly one of them at a time.
//
// ChaseCamera sits behind the car's direction of travel, `distance` back and `height` up, and
// looks at a point `lookHeight` above the car. Its object is found by name (kObjectName) by the
// car's camera-reverse request, which pulls `distance` in; so the chase camera's object must
// carry that name. Without a target it follows the first active car (VehicleController). At rest
// it is close enough that the car fills about a fifth of the view's width; the view widens with
// the car's speed, by up to `speedWidening` degrees at `wideningSpeed`, while nothing else steers
// the field of view (a boost's widening takes over, and the chase camera resumes once the view is
// back at `restFieldOfView`).
//
// SmoothFollowCamera is the classic follow: it turns with the target's heading (rotation damping)
// and rises and sinks with it (height damping), `distance` behind on the level.
//
//     Object* rccam = createObject(physics::ChaseCamera::kObjectName);
//     rccam->addComponent<engine::Camera>();
//     rccam->addComponent<physics::ChaseCamera>();
//     rccam->addComponent<physics::SmoothFollowCamera>()->setEnabled(false);
#pragma once

#include <string_view>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace physics {

class VehicleController;

class ChaseCamera : public engine::Behaviour {
public:
    static constexpr std::string_view kObjectName = "ChaseCamera";

    engine::Ref<engine::Object> target;  // none: the first active car
    double distance = 6.0;               // metres behind the car
    double height = 2.3;                 // metres above the car
    double lookHeight = 1.0;             // metres above the car's origin that the camera looks at
    double heightDamping = 4.0;          // per second: how fast the height follows
    double rotationDamping = 3.0;        // per second: how fast the heading follows
    double restFieldOfView = 60.0;       // degrees, standing still
    double speedWidening = 12.0;         // degrees added at `wideningSpeed` and above
    double wideningSpeed = 50.0;         // metres per second

    void lateUpdate() override;

private:
    void widenWithSpeed(double speed);
    double fieldOfViewSet_ = -1.0;        // what it last set the view to; none yet
    engine::Ref<VehicleController> car_;  // the car followed without a target
};

class SmoothFollowCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;  // none: the first active car
    double distance = 10.0;              // metres behind the target, on the level
    double height = 5.0;                 // metres above the target
    double heightDamping = 2.0;          // per second
    double rotationDamping = 3.0;        // per second

    void lateUpdate() override;

private:
    engine::Ref<VehicleController> car_;  // the car followed without a target
};

}  // namespace physics
