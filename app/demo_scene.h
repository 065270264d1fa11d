// The engine demo: two small scenes that exercise objects, routines, scheduled calls and scene
// loads, so a headless run prints a short story of the frame loop.
#pragma once

namespace demo {

// Adds "Demo" (build index 0) and "DemoSecond" (1) to the build list.
void addScenes();

}  // namespace demo
