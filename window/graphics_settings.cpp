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

const char* nameOf(GraphicsPreset preset) {
    switch (preset) {
        case GraphicsPreset::Low: return "low";
        case GraphicsPreset::Medium: return "medium";
        case GraphicsPreset::High: break;
    }
    return "high";
}

std::optional<GraphicsPreset> presetNamed(std::string_view name) {
    for (GraphicsPreset preset : {GraphicsPreset::Low, GraphicsPreset::Medium, GraphicsPreset::High})
        if (name == nameOf(preset)) return preset;
    return std::nullopt;
}

}  // namespace window
