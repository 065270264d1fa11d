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
#include <iosfwd>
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
    // The shown text. Assigning a different one after the scene was built traces
    // "text PATH=TEXT" (PATH from the scene root); it reads as a std::string.
    class Value {
    public:
        explicit Value(Text& owner) : owner_(owner) {}
        Value(const Value&) = delete;
        Value& operator=(const Value& other) { return *this = other.text_; }
        Value& operator=(std::string_view text);
        operator const std::string&() const { return text_; }
        const std::string& str() const { return text_; }
        bool empty() const { return text_.empty(); }
        friend bool operator==(const Value& a, std::string_view b) { return a.text_ == b; }
        friend std::ostream& operator<<(std::ostream& out, const Value& value);

    private:
        Text& owner_;
        std::string text_;
    };

    Value text{*this};
    Color color;
    int fontSize = 14;
};

class Button : public Component {
public:
    bool interactable = true;

    // Binds a click to a screen operation, replacing any earlier binding. A button of an operation
    // that takes an argument (LevelSelection 3) names it, so that it can be pressed by both.
    void bind(std::string operation, std::function<void()> onClick);
    void bind(std::string operation, int argument, std::function<void()> onClick);
    const std::string& operation() const { return operation_; }
    const std::optional<int>& argument() const { return argument_; }
    // What a click does: nothing unless interactable, enabled and on an active object.
    // Returns whether the operation ran; a click that runs it traces "press OPERATION [ARGUMENT]".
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
    // Clicks the first button bound to `operation` (and to `argument`, when given) that can be
    // clicked (active, enabled, interactable). Returns false when there is none.
    static bool press(std::string_view operation, std::optional<int> argument = std::nullopt);
    // The first such button; null when there is none.
    static Button* findButton(std::string_view operation, std::optional<int> argument = std::nullopt);
    // The text of the first active Text on an object named `objectName`; empty when none.
    static std::string textOf(std::string_view objectName);
};

}  // namespace engine
