// The consent screen (build index 0), the app's first scene.
//
// It stores the build's game identifier, then shows the consent picture without the tick (its
// tick box ticks) or with it (its tick box unticks, its OK confirms and opens the boot scene),
// each with the privacy text over the picture's text area. The pictures arrive from the asset
// folder after the first frames; until then the screen is its dark backdrop. When consent was
// given in an earlier run the controller opens the boot scene at once.
#pragma once

#include "engine/scene.h"

namespace scenes {

void buildConsentScene(engine::Scene& scene);

}  // namespace scenes
