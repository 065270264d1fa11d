// Graphics settings: what each preset (engine/graphics_preset.h) draws. Low, made to hold 60 frames
// a second on two cores of software GL, draws the world at half the window's resolution (the UI
// stays sharp) and to 0.7 of the fog's distance, with no shadows, no multisampling, no speckle on
// the road and at most 48 soft particles (smoke, sparks, spray) of each pool, each standing for
// the ones left out; medium draws at full resolution and distance, twice the particles, and adds
// the sun's shadows and the speckle; high sharpens the shadows and smooths every edge with 4x
// multisampling (its particles, soft anyway, are drawn at half its resolution). Every skid mark
// and speed line is drawn on every preset.
#pragma once

#include "engine/graphics_preset.h"

namespace window {

using engine::GraphicsPreset;

struct GraphicsSettings {
    GraphicsPreset preset = GraphicsPreset::High;
    int shadowMapSize = 2048;   // texels along a side of the sun's shadow map; 0: no shadows
    double shadowReach = 45.0;  // metres from the view's focus that the shadows cover
    int samples = 4;            // multisampling samples per pixel; 1: none
    double renderScale = 1.0;   // the world's pixels against the window's; under 1 it is stretched to fit
    double viewDistance = 1.0;  // the share of the lighting's fog distances drawn: nearer haze, less to draw
    int softParticles = 96;     // of each pool at most; past it every Nth, as dense as the N (marks all)
    bool grain = true;          // the procedural speckle of road surfaces
};

GraphicsSettings graphicsOf(GraphicsPreset preset);

}  // namespace window
