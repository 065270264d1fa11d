/*
 * Derives the camera's place from a smoothed rotation and a smoothed distance to the target. Init
 * seeds angles and distances from the current pose; lateUpdate then turns input into desired
 * values and eases the actual ones towards them. The position is computed last, from both results,
 * and is not eased itself.
 */
#include "game/smooth_camera_orbit1.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/time.h"

namespace {
// The unsigned angle between two directions, in degrees.
double angleBetween(engine::Vec3 a, engine::Vec3 b) {
    const double cosine = glm::dot(glm::normalize(a), glm::normalize(b));
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(cosine, -1.0, 1.0)));
}
}  // namespace

void SmoothCameraOrbit1::onEnable() { Init(); }

void SmoothCameraOrbit1::Init() {
    engine::Transform& camera = transform();
    if (!target) {
        engine::Object* made = engine::createObject("Cam Target");
        // Placed straight ahead at `distance`, so with a zero targetOffset the orbit begins where
        // the camera already is.
        made->transform().setPosition(camera.position() + camera.forward() * distance);
        target = made;
    }
    currentDistance = desiredDistance = distance;
    position = camera.position();
    rotation = currentRotation = desiredRotation = camera.rotation();
    xDeg = angleBetween({1, 0, 0}, camera.right());
    yDeg = angleBetween({0, 1, 0}, camera.up());
    position = target->transform().position() - (rotation * engine::Vec3(0, 0, 1) * currentDistance + targetOffset);
}

double SmoothCameraOrbit1::ClampAngle(double angle, double min, double max) {
    // With limits -80 and 80, 370 wraps to 10, while 90 is clamped to 80.
    if (angle < -360.0) angle += 360.0;
    if (angle > 360.0) angle -= 360.0;
    return std::clamp(angle, min, max);
}

void SmoothCameraOrbit1::turnTowardsDesired(double factor) {
    yDeg = ClampAngle(yDeg, yMinLimit, yMaxLimit);
    desiredRotation = engine::quatFromEuler({yDeg, xDeg, 0.0});
    currentRotation = transform().rotation();
    // `factor` is the share of the remaining turn made this frame: by default 5 * 0.02 = 0.1 while
    // dragging and 0.2 otherwise.
    rotation = glm::slerp(currentRotation, desiredRotation, std::clamp(factor, 0.0, 1.0));
    transform().setRotation(rotation);
}

void SmoothCameraOrbit1::lateUpdate() {
    using engine::Input;
    if (!target) return;
    if (Input::mouseButton(2) && Input::key(engine::Key::LeftAlt) && Input::key(engine::Key::LeftControl)) {
        // Scaled by the distance itself: at the default zoomRate, one unit of "Mouse Y" changes it
        // by a tenth.
        desiredDistance += std::abs(desiredDistance) * (Input::axis("Mouse Y") * -kStep * zoomRate * 0.125);
    } else if (Input::mouseButton(0)) {
        xDeg += Input::axis("Mouse X") * xSpeed * kStep;
        yDeg -= Input::axis("Mouse Y") * ySpeed * kStep;
        turnTowardsDesired(zoomDampening * kStep);
        idleTimer = idleSmooth = 0.0;
    } else {
        idleTimer += kStep;
        if (idleTimer > autoRotate && autoRotate > 0.0) {
            // Starts at 0.0001 and grows by about half a percent a frame, hence the slow start.
            idleSmooth = std::clamp(idleSmooth + (idleSmooth + kStep) * 0.005, 0.0, 1.0);
            xDeg += xSpeed * engine::Time::deltaTime() * idleSmooth * autoRotateSpeed;
        }
        turnTowardsDesired(zoomDampening * kStep * 2.0);
    }
    const double wheel = Input::mouseScrollDelta().y * kWheelPerNotch;
    // One notch is 0.1 * 0.02 * 40 = 0.08, or 8 percent of the desired distance.
    desiredDistance -= wheel * kStep * zoomRate * std::abs(desiredDistance);
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    currentDistance += (desiredDistance - currentDistance) * std::clamp(zoomDampening * kStep, 0.0, 1.0);
    position = target->transform().position() - (rotation * engine::Vec3(0, 0, 1) * currentDistance + targetOffset);
    transform().setPosition(position);
}
