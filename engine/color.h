// Color: a linear RGBA colour, each channel 0..1, as the UI model, meshes and sprites carry it.
#pragma once

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
