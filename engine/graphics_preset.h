// GraphicsPreset: how much the window spends on each frame's looks (window/graphics_settings.h
// says what each preset draws). The player's choice is kept under kGraphicsPresetKey of the store;
// the window follows preset() from its next frame. Headless runs draw nothing whatever it is. A
// launch starts at High.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class GraphicsPreset { Low, Medium, High };

// The store key of the player's preset: its name ("low", "medium", "high").
inline constexpr const char* kGraphicsPresetKey = "GraphicsPreset";

struct Graphics {
    static GraphicsPreset preset();
    static void setPreset(GraphicsPreset preset);
    // The preset after `preset`, wrapping from High to Low (a settings button's cycle).
    static GraphicsPreset next(GraphicsPreset preset);
};

// "low", "medium", "high"; and back (none for any other text).
const char* nameOf(GraphicsPreset preset);
std::optional<GraphicsPreset> presetNamed(std::string_view name);

}  // namespace engine
