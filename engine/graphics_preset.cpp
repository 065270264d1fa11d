/*
 * Keeps the preset in one file-local variable and converts presets to and from text. The lookup by
 * name compares against nameOf, so each spelling is written in one place.
 */
#include "engine/graphics_preset.h"

#include "engine/process_state.h"

namespace engine {

namespace {
GraphicsPreset current = GraphicsPreset::High;
// Hands ProcessState a callback that restores the starting preset, dropping whatever setPreset
// stored.
const bool registered = ProcessState::add([] { current = GraphicsPreset::High; });
}  // namespace

GraphicsPreset Graphics::preset() { return current; }
void Graphics::setPreset(GraphicsPreset preset) { current = preset; }

GraphicsPreset Graphics::next(GraphicsPreset preset) {
    switch (preset) {
        case GraphicsPreset::Low: return GraphicsPreset::Medium;
        case GraphicsPreset::Medium: return GraphicsPreset::High;
        // High leaves the switch and wraps to Low; a value outside the enum would end there too.
        case GraphicsPreset::High: break;
    }
    return GraphicsPreset::Low;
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

}  // namespace engine
