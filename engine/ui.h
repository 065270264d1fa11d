// The UI model: texts, buttons, sliders, images and their rectangles, as components of objects.
//
// The windowed runner draws what is enabled on active objects; headless runs read texts and press
// buttons by the name of the operation bound to them. Scene builders bind each button to a screen
// operation by name:
//
//     auto* pause = panel->addComponent<engine::Button>();
//     pause->bind("OnPause", [controller] { controller->OnPause(); });
//     ...
//     engine::Ui::press("OnPause");   // what a click does
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine {

struct Texture;
struct Sprite;

// Size of the object's rectangle on screen, in canvas units (the rectangle's size delta).
class RectSize : public Component {
public:
    Vec2 size{100.0, 100.0};
};

class Text : public Component {
public:
    std::string text;
    Color color;
    int fontSize = 14;
};

class Button : public Component {
public:
    bool interactable = true;

    // Binds a click to a screen operation, replacing any earlier binding.
    void bind(std::string operation, std::function<void()> onClick);
    // The same for an operation that takes an argument fixed per button (LevelSelection 3).
    void bind(std::string operation, int argument, std::function<void()> onClick);
    const std::string& operation() const { return operation_; }
    const std::optional<int>& argument() const { return argument_; }
    // What a click does: nothing unless interactable, enabled and on an active object.
    // Returns whether the operation ran.
    bool click();

private:
    std::string operation_;
    std::optional<int> argument_;
    std::function<void()> onClick_;
};

class Slider : public Component {
public:
    double minValue = 0.0;
    double maxValue = 1.0;
    Event<double> onValueChanged;

    double value() const { return value_; }
    // Clamps to [minValue, maxValue]; raises onValueChanged when the value changes.
    void setValue(double value);

private:
    double value_ = 0.0;
};

class Image : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color;
    double fillAmount = 1.0;  // 0..1, for filled bars
};

class RawImage : public Component {
public:
    std::shared_ptr<const Texture> texture;
    Color color;
};

class Ui {
public:
    // Clicks the first button bound to `operation` (with `argument`, when given) that can be
    // clicked (active, enabled, interactable). Returns false when there is none.
    static bool press(std::string_view operation, std::optional<int> argument = std::nullopt);
    // The first such button; null when there is none.
    static Button* findButton(std::string_view operation, std::optional<int> argument = std::nullopt);
    // The text of the first active Text on an object named `objectName`; empty when none.
    static std::string textOf(std::string_view objectName);
};

}  // namespace engine
