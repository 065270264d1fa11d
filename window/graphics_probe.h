// The graphics probe: on the first windowed launch, a short measurement of how fast this machine
// draws, to choose the preset the player starts with. It times the bare frame (window/bare_frame.h)
// of a made-up stretch of level (about the triangles of a busy view) at the high preset, then at
// medium if high is too slow, for a few tenths of a second each, and picks the richest preset that
// keeps a margin over 60 frames per second for the rest of the frame (sky, sea, particles, UI).
#pragma once

#include "engine/graphics_preset.h"

namespace window {

struct ProbeSettings {
    double secondsPerPreset = 0.35;  // wall-clock time each preset is drawn
    double neededFps = 90.0;         // bare frames per second a preset must reach to be chosen
};

// Draws into the current GL context's bound framebuffer (the window, before its first frame).
engine::GraphicsPreset measureGraphics(int width, int height, const ProbeSettings& settings = {});

}  // namespace window
