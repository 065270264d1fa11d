// Sea: open water that reaches the horizon at its object's height, whatever the camera's height
// or place. The window draws it as an endless surface with a little movement, fading into the
// fog; below the horizon there is only sea. Headless runs draw nothing.
//
//     engine::createObject("Sea", level)->addComponent<engine::Sea>()->color = deepBlue;
//
// The first enabled Sea on an active object is drawn; it takes no part in physics.
#pragma once

#include "engine/color.h"
#include "engine/component.h"

namespace engine {

class Sea : public Component {
public:
    Color color{0.10f, 0.35f, 0.60f, 1.0f};  // the water's own colour, lit by the sun
};

}  // namespace engine
