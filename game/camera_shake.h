// CameraShake: a short nod of the camera after a hard landing.
//
// It sits on the car camera object after the camera behaviours, so its late update runs after
// theirs and tilts the view they placed. The tilt is about the camera's own sideways axis only:
// the chase camera reads its heading back from the camera, and a nod leaves the heading alone.
// The shake fades out over kSeconds of real time, so slow motion does not stretch it.
#pragma once

#include "engine/behaviour.h"

class CameraShake : public engine::Behaviour {
public:
    static constexpr double kSeconds = 0.4;     // real seconds a full shake lasts
    static constexpr double kDegrees = 2.5;     // largest nod, degrees, at strength 1
    static constexpr double kFrequency = 18.0;  // nods per second

    // Starts a shake of `strength` (0..1); a stronger one replaces a weaker one under way.
    void shake(double strength);
    bool shaking() const { return left_ > 0.0; }

    void lateUpdate() override;

private:
    double strength_ = 0.0;
    double left_ = 0.0;  // real seconds to go
};
