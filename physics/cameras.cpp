#include "physics/cameras.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"

namespace physics {

namespace {

// The camera's target: the one set, or else the first active car. The car found is kept in
// `found` and looked for again only once it is gone or switched off: the search walks the scene.
engine::Object* targetOf(const engine::Ref<engine::Object>& target, engine::Ref<VehicleController>& found) {
    engine::Object* object = target.get();
    if (object && object->activeInHierarchy()) return object;
    if (!found || !found->isActiveAndEnabled()) found = engine::findComponent<VehicleController>();
    return found ? &found->object() : nullptr;
}

double yawOf(engine::Vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

// From `from` towards `to` by `share`, the short way round, in degrees.
double lerpAngle(double from, double to, double share) {
    const double delta = std::remainder(to - from, 360.0);
    return from + delta * std::clamp(share, 0.0, 1.0);
}

// Places the camera `distance` behind `target` along a heading eased towards `wantedYaw`, at a
// height eased towards `height` above it, looking at `lookAt`. The current heading and height are
// read back from the camera, which the last placement left looking along its heading.
void follow(engine::Transform& camera, engine::Vec3 target, double wantedYaw, double distance, double height,
            double rotationDamping, double heightDamping, engine::Vec3 lookAt) {
    const double dt = engine::Time::deltaTime();
    const double yaw = lerpAngle(camera.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const double y =
        camera.position().y + (target.y + height - camera.position().y) * std::clamp(heightDamping * dt, 0.0, 1.0);
    engine::Vec3 place = target - engine::quatFromEuler({0.0, yaw, 0.0}) * engine::Vec3(0.0, 0.0, distance);
    place.y = y;
    camera.setPosition(place);
    camera.lookAt(lookAt);
}

}  // namespace

void ChaseCamera::lateUpdate() {
    engine::Object* car = targetOf(target, car_);
    if (!car) return;
    const engine::Transform& t = car->transform();
    // The heading of travel, so that a sliding or flying car is followed where it goes; the
    // car's own heading when it is slow or reversing.
    engine::Vec3 heading = t.forward();
    double speed = 0.0;
    if (const auto* body = car->getComponent<Rigidbody>()) {
        const engine::Vec3 v = body->velocity();
        speed = glm::length(v);
        if (glm::length(engine::Vec3(v.x, 0.0, v.z)) > 3.0 && glm::dot(v, heading) > 0.0) heading = v;
    }
    widenWithSpeed(speed);
    follow(transform(), t.position(), yawOf(heading), distance, height, rotationDamping, heightDamping,
           t.position() + engine::Vec3(0.0, lookHeight, 0.0));
}

void ChaseCamera::widenWithSpeed(double speed) {
    auto* camera = object().getComponent<engine::Camera>();
    if (!camera) return;
    // Another writer (a boost) has the view until it puts it back at rest.
    if (camera->fieldOfView != fieldOfViewSet_ && camera->fieldOfView != restFieldOfView) return;
    camera->fieldOfView = restFieldOfView + speedWidening * std::clamp(speed / wideningSpeed, 0.0, 1.0);
    fieldOfViewSet_ = camera->fieldOfView;
}

void SmoothFollowCamera::lateUpdate() {
    engine::Object* followed = targetOf(target, car_);
    if (!followed) return;
    const engine::Transform& t = followed->transform();
    follow(transform(), t.position(), t.eulerAngles().y, distance, height, rotationDamping, heightDamping,
           t.position());
}

}  // namespace physics
