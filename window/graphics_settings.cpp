#include "window/graphics_settings.h"

namespace window {

GraphicsSettings graphicsOf(GraphicsPreset preset) {
    switch (preset) {
        case GraphicsPreset::Low: return {preset, 0, 0.0, 1, 2};
        case GraphicsPreset::Medium: return {preset, 1024, 35.0, 1, 1};
        case GraphicsPreset::High: break;
    }
    return {};
}

}  // namespace window
