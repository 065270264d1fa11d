// Lighting: how the world is lit and what lies beyond it, set by scene builders for their level
// and drawn by the window: the sky behind everything (its colour overhead, fading into the fog's
// colour at the horizon, the haze that also lies below it), one sun (a directional light),
// ambient light, and distance fog that fades far geometry into the sky behind it, so that at the
// fog's end it is gone and the window draws nothing farther. Sprite renderers are not lit but do
// fade into the fog. A launch starts from the defaults below.
//
//     engine::Lighting& light = engine::Lighting::current();
//     light.sunDirection = {0.3, -1.0, 0.5};
//     light.fogEnd = 600.0;
#pragma once

#include "engine/color.h"
#include "engine/math.h"

namespace engine {

struct Lighting {
    Color sky{0.34f, 0.56f, 0.90f, 1.0f};  // overhead
    Vec3 sunDirection{0.55, -0.75, 0.65};  // where the sunlight travels; need not be unit length
    Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    Color ambient{0.38f, 0.42f, 0.5f, 1.0f};
    bool fog = true;
    Color fogColor{0.70f, 0.80f, 0.92f, 1.0f};  // and the sky at the horizon
    double fogStart = 120.0;                    // metres from the camera where fog begins
    double fogEnd = 650.0;                      // metres where it hides everything, > fogStart

    static Lighting& current();
};

}  // namespace engine
