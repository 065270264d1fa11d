// UiFonts: one TrueType face baked into Dear ImGui's font atlas at a ladder of pixel sizes, so a
// text of any size is drawn from the nearest bake at or above it (scaled down, never blurred up
// beyond the largest bake).
//
// Load before the first ImGui frame (the atlas texture is built then).
#pragma once

#include <string>
#include <vector>

struct ImFont;

namespace window {

class UiFonts {
public:
    // Adds the face at every size of the ladder to the current ImGui context's atlas; returns
    // false (and keeps ImGui's built-in font) when the file cannot be read.
    bool load(const std::string& fontFile);

    // The bake to draw `pixels`-high text with.
    ImFont* pick(float pixels) const;
    // The bake for the tool and overlay windows.
    ImFont* standard() const;

private:
    std::vector<std::pair<float, ImFont*>> bakes_;  // ascending size
};

}  // namespace window
