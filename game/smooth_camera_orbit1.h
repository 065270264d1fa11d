// SmoothCameraOrbit1: a camera behaviour that orbits its target at a distance.
//
// Dragging with the primary pointer button orbits; the wheel zooms; a middle-button drag with
// left Alt and left Control held zooms smoothly. After the pointer has been idle for `autoRotate`
// (in 0.02 steps per frame) the camera starts circling the target by itself, slowly speeding up.
// Rotation and zoom are smoothed. Every motion step uses a fixed 0.02 per frame, not the frame
// time, except the idle auto-rotation, which uses the frame time. The garage camera carries it,
// its target the shown car.
//
// Pointer motion is read from the axes "Mouse X" and "Mouse Y"; a notch of the wheel counts 0.1.
#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/transform.h"

class SmoothCameraOrbit1 : public engine::Behaviour {
public:
    static constexpr double kStep = 0.02;          // the fixed step of every motion
    static constexpr double kWheelPerNotch = 0.1;  // wheel motion of one notch

    engine::Ref<engine::Object> target;  // orbited; made ("Cam Target") when none is set
    engine::Vec3 targetOffset{0.0};
    double distance = 5.0;
    double maxDistance = 20.0;
    double minDistance = 0.6;
    double xSpeed = 200.0;
    double ySpeed = 200.0;
    int yMinLimit = -80;  // degrees
    int yMaxLimit = 80;   // degrees
    int zoomRate = 40;
    double panSpeed = 0.3;
    double zoomDampening = 5.0;
    double autoRotate = 1.0;  // idle time before auto-rotation; <= 0 switches it off
    double autoRotateSpeed = 0.1;

    double xDeg = 0.0;  // yaw, degrees; never wrapped
    double yDeg = 0.0;  // pitch, degrees, within [yMinLimit, yMaxLimit] after every step
    double currentDistance = 0.0;
    double desiredDistance = 0.0;
    engine::Quat currentRotation = engine::identityRotation();
    engine::Quat desiredRotation = engine::identityRotation();
    engine::Quat rotation = engine::identityRotation();
    engine::Vec3 position{0.0};
    double idleTimer = 0.0;
    double idleSmooth = 0.0;  // auto-rotation ramp, 0..1

    void onEnable() override;
    void lateUpdate() override;

    // Wraps once into (-360, 360] from either side, then clamps to [min, max].
    static double ClampAngle(double angle, double min, double max);

private:
    void Init();
    void turnTowardsDesired(double factor);
};
