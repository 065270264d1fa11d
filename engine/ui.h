// The UI model: texts, buttons, sliders, images and the rectangles they fill, as components of
// objects.
//
// The windowed runner draws what is enabled on active objects, in hierarchy order (roots in the
// order of the loaded scenes, survivors first, then each object before its children), so later
// objects and scenes loaded on top cover earlier ones. Headless runs read texts and press buttons
// by the name of the operation bound to them. Scene builders bind each button to a screen
// operation by name:
//
//     auto* pause = panel->addComponent<engine::Button>();
//     pause->bind("OnPause", [controller] { controller->OnPause(); });
//     ...
//     engine::Ui::press("OnPause");   // what a click does
//
// Where things sit: each UI object's RectTransform places its rectangle inside its parent's, on a
// reference canvas of 1280 x 720 units that is scaled to the window (see ui_layout.h). An object
// without a RectTransform fills its parent's rectangle (a root one fills the canvas). Canvas
// units run from the bottom-left corner, x to the right and y up, like Input::mousePosition.
//
//     // A 400 x 300 panel in the middle of the screen, whatever the window's size:
//     auto* panel = engine::createObject("PausePanel")->addComponent<engine::RectTransform>();
//     panel->size = {400, 300};                                   // anchors and pivot: centre
//     // Its close button, 60 x 60, 10 units in from the panel's top-right corner:
//     auto* close = engine::createObject("Close", &panel->object())->addComponent<engine::RectTransform>();
//     close->setAnchors({1, 1}, {1, 1});
//     close->pivot = {1, 1};
//     close->anchoredPosition = {-10, -10};
//     close->size = {60, 60};
//     // A banner strip across the bottom of the screen, 100 units high, on any window width:
//     auto* strip = engine::createObject("Strip")->addComponent<engine::RectTransform>();
//     strip->setAnchors({0, 0}, {1, 0});
//     strip->pivot = {0.5, 0};
//     strip->size = {0, 100};                                     // width: the anchors' span
//
// Escape works as a phone's back key: where a panel has a button marked `backButton`, Escape
// presses the last such button that can be clicked (the panel on top).
#pragma once

#include <cstdint>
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

// The object's rectangle inside its parent's rectangle, in canvas units.
//
// The anchors are points of the parent's rectangle as fractions of its size ((0, 0) bottom-left,
// (1, 1) top-right). When both anchors are the same point, the rectangle keeps its `size`; where
// they differ along an axis, the rectangle stretches with the span between them and `size` is
// added to that span (0 = exactly the span, -20 = 10 units in on each side). The pivot is the
// point of the rectangle, as fractions of its size, that sits `anchoredPosition` units from the
// anchors' reference point (the point between the anchors at the pivot's fractions). The
// object's transform scale (x, y) scales the rectangle and its children about the pivot, so
// animators can pop panels in; its position and rotation play no part in the UI.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5, 0.5};
    Vec2 anchorMax{0.5, 0.5};
    Vec2 pivot{0.5, 0.5};
    Vec2 anchoredPosition{0.0, 0.0};
    Vec2 size{100.0, 100.0};  // canvas units; added to the anchors' span where they stretch

    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors at the parent's corners, no margin: the rectangle fills its parent.
    void stretchToParent() {
        setAnchors({0.0, 0.0}, {1.0, 1.0});
        size = {0.0, 0.0};
        anchoredPosition = {0.0, 0.0};
    }
};

// Where a text's lines sit inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Component {
public:
    // The shown text, UTF-8, '\n' breaks lines. Assigning a different one after the scene was
    // built traces "text PATH=TEXT" (PATH from the scene root); it reads as a std::string.
    class Value {
    public:
        explicit Value(Text& owner) : owner_(owner) {}
        Value(const Value&) = delete;
        Value& operator=(const Value& other) { return *this = other.text_; }
        Value& operator=(std::string_view text);
        operator const std::string&() const { return text_; }
        const std::string& str() const { return text_; }
        bool empty() const { return text_.empty(); }
        std::size_t size() const { return text_.size(); }
        const char* c_str() const { return text_.c_str(); }
        friend bool operator==(const Value& a, std::string_view b) { return a.text_ == b; }
        friend std::ostream& operator<<(std::ostream& out, const Value& value);

    private:
        Text& owner_;
        std::string text_;
    };

    Value text{*this};
    Color color;
    int fontSize = 14;  // canvas units (pixels at the reference size)
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Lines shown at most, 0 for all; a text that wraps onto more ends its last line in "...".
    int maxLines = 0;
};

// A clickable area over the object's rectangle. Its picture is the Image or RawImage on the same
// object (when there is neither, the window draws a plain button face); non-interactable buttons
// look disabled and ignore clicks.
class Button : public Component {
public:
    ~Button() override;

    bool interactable = true;
    bool backButton = false;  // Escape presses it (the panel's back or close button)

    // Binds a click to a screen operation, replacing any earlier binding.
    void bind(std::string operation, std::function<void()> onClick);
    // The same for an operation that takes an argument fixed per button (LevelSelection 3).
    void bind(std::string operation, int argument, std::function<void()> onClick);
    const std::string& operation() const { return operation_; }
    const std::optional<int>& argument() const { return argument_; }
    // What a click does: nothing unless interactable, enabled and on an active object.
    // Returns whether the operation ran; a click that runs it traces "press OPERATION [ARGUMENT]".
    bool click();

    // Whether the pointer (a finger) is held down on the button, for controls that act while
    // held, such as a car's pedals. The backend sets it; it reads false while the button could
    // not be clicked.
    void setHeld(bool held);
    bool isHeld() const { return held_ && interactable && isActiveAndEnabled(); }

private:
    std::string operation_;
    std::optional<int> argument_;
    std::function<void()> onClick_;
    bool held_ = false;
    std::int64_t clickedInFrame_ = -1;  // Time::frameCount() of the last click that ran
    friend class Ui;
};

// A horizontal bar with a handle; the player drags it, code sets it.
class Slider : public Component {
public:
    double minValue = 0.0;
    double maxValue = 1.0;
    bool interactable = true;
    Event<double> onValueChanged;

    double value() const { return value_; }
    // Clamps to [minValue, maxValue]; raises onValueChanged when the value changes.
    void setValue(double value);
    // Whether the pointer (a finger) holds the slider, for controls that spring back when let go,
    // such as a steering wheel. The backend sets it while the player drags.
    void setHeld(bool held) { held_ = held; }
    bool isHeld() const { return held_ && interactable && isActiveAndEnabled(); }
    // Where the value lies between minValue and maxValue, 0..1.
    double normalizedValue() const;

private:
    double value_ = 0.0;
    bool held_ = false;
};

// A sprite over the object's rectangle, stretched to it; without a sprite, a rectangle of `color`.
class Image : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color;
    double fillAmount = 1.0;  // 0..1, for filled bars: the part shown, from the left
};

// A whole texture over the object's rectangle (downloaded pictures, GIF frames).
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
    // Clicks such a button as a finger would, so scripts play as a player does: only a button that
    // a pointer at its centre reaches (UiLayout::hit: no panel over it), while nothing covers the
    // application, and at most once per button in a frame (a press that takes the screen away
    // leaves its button on screen until the frame ends). Returns false when there is none.
    static bool tap(std::string_view operation, std::optional<int> argument = std::nullopt);
    // The button tap() would click now; null when there is none.
    static Button* reachableButton(std::string_view operation, std::optional<int> argument = std::nullopt);
    // The first such button; null when there is none.
    static Button* findButton(std::string_view operation, std::optional<int> argument = std::nullopt);
    // Holds (or lets go of) the first such button, as a finger on it would. False when none.
    static bool hold(std::string_view operation, bool held);
    // Whether any button bound to `operation` is held. Cheap enough for every physics step: it
    // looks only at the buttons held at the moment.
    static bool isHeld(std::string_view operation);
    // Presses the back button on top (the last clickable one marked backButton in drawing
    // order); false when there is none. The runtime calls it when Escape goes down.
    static bool pressBack();
    // The sound every click of a button plays (engine/audio.h, the Ui group); empty: none.
    static void setClickSound(std::string sound);
    // The text of the first active Text on an object named `objectName`; empty when none.
    static std::string textOf(std::string_view objectName);
};

}  // namespace engine
