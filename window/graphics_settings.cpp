/*
 * Maps a preset to its settings; a field left out keeps its default from GraphicsSettings.
 */
#include "window/graphics_settings.h"

namespace window {

GraphicsSettings graphicsOf(GraphicsPreset preset) {
    switch (preset) {
        case GraphicsPreset::Low:
            return {.preset = preset,
                    .shadowMapSize = 0,
                    .shadowReach = 0.0,
                    .samples = 1,
                    .renderScale = 0.5,
                    .viewDistance = 0.7,
                    .particleStride = 3,
                    .grain = false};
        case GraphicsPreset::Medium:
            return {.preset = preset, .shadowMapSize = 1024, .shadowReach = 35.0, .samples = 1, .particleStride = 1};
        case GraphicsPreset::High: break;
    }
    // The defaults are the high preset, so changing one in the header changes High, and Medium
    // where it names no value of its own.
    return {};
}

}  // namespace window
