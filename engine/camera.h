// Camera: a point of view with a vertical field of view. The main camera is the first enabled
// camera on an active object tagged "MainCamera".
#pragma once

#include "engine/component.h"

namespace engine {

class Camera : public Component {
public:
    double fieldOfView = 60.0;  // vertical, degrees
    double nearClip = 0.3;      // metres
    double farClip = 1000.0;    // metres

    static Camera* main();
};

}  // namespace engine
