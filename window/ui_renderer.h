// UiRenderer: draws the engine's UI model (texts, images, raw images, buttons, sliders) into a
// Dear ImGui draw list, element by element in drawing order, at the rectangles UiLayout gives.
//
// Buttons tint their picture as the pointer meets them (hovered, pressed) and look disabled
// (grey, half transparent) when they are not interactable; a button without an Image gets a
// plain face. Texts wrap at their rectangle's width and sit where their alignment says.
#pragma once

#include <vector>

#include "engine/ui_layout.h"

struct ImDrawList;

namespace engine {
class Button;
}

namespace window {

class GlTextures;
class UiFonts;

struct PointerState {
    const engine::Button* hovered = nullptr;
    const engine::Button* pressed = nullptr;
    const engine::Button* focused = nullptr;  // the gamepad's focus: outlined
};

class UiRenderer {
public:
    UiRenderer(GlTextures& textures, const UiFonts& fonts) : textures_(textures), fonts_(fonts) {}

    // screenHeight flips the layout's bottom-left pixels to ImGui's top-left ones.
    void draw(ImDrawList& list, const std::vector<engine::UiElement>& elements, double screenHeight,
              const PointerState& pointer);

private:
    GlTextures& textures_;
    const UiFonts& fonts_;
};

}  // namespace window
