// UiLayout: where the UI model's objects are on the screen, and what a pointer at a point hits.
//
// The reference canvas (1280 x 720 units) is scaled to the screen by one factor, the geometric
// mean of the width and height ratios, so a screen of the reference shape shows the canvas exactly
// and other shapes widen or heighten it; anchored rectangles follow the edges. Rectangles are in
// screen pixels from the bottom-left corner, y up (like Input::mousePosition). Headless runs keep
// the reference size, so their layout is the canvas itself.
//
//     engine::UiLayout::setScreenSize({1920, 1080});          // the window, when it resizes
//     for (const engine::UiElement& e : engine::UiLayout::elements()) draw(e);
//     if (auto hit = engine::UiLayout::hit(pointer); hit && hit->button) hit->button->click();
#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"

namespace engine {

class Object;
class Button;
class Slider;

struct CanvasSettings {
    Vec2 referenceSize{1280.0, 720.0};  // canvas units
};

// A rectangle in screen pixels, from the bottom-left corner.
struct ScreenBox {
    Vec2 min{0.0};
    Vec2 max{0.0};

    Vec2 size() const { return max - min; }
    bool contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

// One object that carries a UI component (text, image, raw image, button or slider).
struct UiElement {
    Object* object = nullptr;
    ScreenBox box;
    Vec2 scale{1.0};  // screen pixels per canvas unit here (the canvas scale times transform scales)
};

// What a pointer at a point hits: the top image, raw image, button or slider under it, and the
// button or slider that takes its clicks (on it or on a parent).
struct UiHit {
    UiElement element;
    Button* button = nullptr;
    Slider* slider = nullptr;
};

class UiLayout {
public:
    static void setScreenSize(Vec2 pixels);
    static Vec2 screenSize();
    // Screen pixels per canvas unit, on this screen and on a screen of `pixels`.
    static double canvasScale();
    static double canvasScaleFor(Vec2 pixels);

    // Every active object with an enabled UI component, in drawing order (back to front).
    static std::vector<UiElement> elements();
    // The top element under `point` (screen pixels) that takes the pointer; texts let it pass.
    static std::optional<UiHit> hit(Vec2 point);
};

}  // namespace engine
