// The boot scene (build index 1): the loading screen and its controller, Marquonlocal.
#pragma once

#include "engine/scene.h"

namespace scenes {

void buildBootScene(engine::Scene& scene);

}  // namespace scenes
