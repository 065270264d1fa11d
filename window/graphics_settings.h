// Graphics presets: how much the window spends on each frame's looks. Low draws no shadows and no
// multisampling and half the particles; medium adds the sun's shadows; high sharpens them and
// smooths every edge with 4x multisampling. The player picks one in the settings panel or with
// `--graphics`; the first windowed launch picks one from a short measurement (app/windowed_run.cpp).
#pragma once

#include <optional>
#include <string_view>

namespace window {

enum class GraphicsPreset { Low, Medium, High };

struct GraphicsSettings {
    GraphicsPreset preset = GraphicsPreset::High;
    int shadowMapSize = 2048;   // texels along a side of the sun's shadow map; 0: no shadows
    double shadowReach = 45.0;  // metres from the view's focus that the shadows cover
    int samples = 4;            // multisampling samples per pixel; 1: none
    int particleStride = 1;     // every Nth particle is drawn
};

GraphicsSettings graphicsOf(GraphicsPreset preset);
// "low", "medium", "high".
const char* nameOf(GraphicsPreset preset);
std::optional<GraphicsPreset> presetNamed(std::string_view name);

}  // namespace window
