// WindowSettings: how the window opens and draws, with the defaults a player gets.
#pragma once

#include <string>

#include "engine/math.h"

namespace window {

struct WindowSettings {
    std::string title = "Stunt Car Extreme";
    int width = 1280;  // pixels
    int height = 720;  // pixels
    bool resizable = true;
    // TrueType font of every text (Debian's fonts-dejavu-core); a missing file falls back to
    // Dear ImGui's built-in bitmap font, with a log line.
    std::string fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Real seconds a link or e-mail toast stays on screen.
    double toastSeconds = 4.0;
};

}  // namespace window
