// The two house-ad screens, each loaded on top of the current scene:
//
//   build index 2 "GifAd"         a GIF house ad over a dark backdrop: the GIF slot (tap: store
//                                 page) and a close button (also Escape)
//   build index 3 "FullScreenAd"  the full-screen house picture (tap: store page) with a close
//                                 button in its top-right corner (also Escape)
#pragma once

#include "engine/scene.h"

namespace scenes {

void buildGifAdScene(engine::Scene&);
void buildFullScreenAdScene(engine::Scene&);

}  // namespace scenes
