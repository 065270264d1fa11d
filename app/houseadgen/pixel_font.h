// A 5 x 7 pixel font of capital letters, digits and a few signs, for the pictures houseadgen and
// consentgen make. Glyphs are 5 pixels wide with 1 pixel between them; y grows downwards.
#pragma once

#include <functional>
#include <string_view>

namespace font {

// Width in pixels of `text` at scale 1.
int width(std::string_view text);
// Calls plot(x, y) for every pixel of `text` drawn with its top-left corner at (left, top), each
// font pixel a `scale` x `scale` square. Unknown characters are blank.
void draw(std::string_view text, int left, int top, int scale, const std::function<void(int, int)>& plot);

}  // namespace font
