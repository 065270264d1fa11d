/*
 * Carries out what the UI components do when used: assigned texts are traced, buttons run their
 * bound operation, sliders clamp and announce their value. The Ui functions find components by
 * operation or object name and act through the component's own methods, so scripted presses and
 * taps pass the same checks in Button::click(). Held buttons are also kept in one shared list,
 * which setHeld() and the destructor keep in step with each button's flag.
 */
#include "engine/ui.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/ui_layout.h"
#include "engine/world.h"

namespace engine {

namespace {

// The buttons a finger holds down now: a few at most, so the held checks of the car's pedals in
// every physics step need not search the scene's buttons.
std::vector<Button*>& heldButtons() {
    static std::vector<Button*> held;
    return held;
}

// Two clicks at once stay below full scale.
constexpr double kClickVolume = 0.45;

std::string& clickSound() {
    static std::string sound;
    return sound;
}

const bool registered = ProcessState::add([] { clickSound().clear(); });

}  // namespace

Text::Value& Text::Value::operator=(std::string_view text) {
    // Assigning the same text again, as a script may do in every frame, adds no trace line.
    if (text == text_) return *this;
    text_ = text;
    if (!World::get().isBuilding()) Trace::emit("text", owner_.object().path() + "=" + text_);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const Text::Value& value) { return out << value.str(); }

Button::~Button() {
    // The list holds plain pointers, so a button destroyed while held must leave it or isHeld()
    // would read freed memory.
    if (held_) std::erase(heldButtons(), this);
}

void Button::setHeld(bool held) {
    // Returning on no change keeps a button in the list at most once.
    if (held == held_) return;
    held_ = held;
    if (held)
        heldButtons().push_back(this);
    else
        std::erase(heldButtons(), this);
}

void Button::bind(std::string operation, std::function<void()> onClick) {
    operation_ = std::move(operation);
    argument_.reset();
    onClick_ = std::move(onClick);
}

void Button::bind(std::string operation, int argument, std::function<void()> onClick) {
    bind(std::move(operation), std::move(onClick));
    // Set after the delegated bind(), which clears the argument.
    argument_ = argument;
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled() || !onClick_) return false;
    Trace::emit("press", argument_ ? operation_ + " " + std::to_string(*argument_) : operation_);
    if (!clickSound().empty()) Audio::playOneShot(clickSound(), kClickVolume, SoundGroup::Ui);
    // Recorded before the operation runs, because that may destroy this button; no member is
    // touched afterwards.
    clickedInFrame_ = Time::frameCount();
    // A copy: the operation may rebind or destroy this button.
    auto onClick = onClick_;
    onClick();
    return true;
}

void Slider::setValue(double value) {
    const double clamped = std::clamp(value, minValue, maxValue);
    // Compared after clamping, so with a range of 0..1 and a value of 1, setting 1.5 raises no
    // event.
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.raise(value_);
}

double Slider::normalizedValue() const {
    // An empty or reversed range reads as 0 instead of dividing by zero or less.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0;
}

Button* Ui::findButton(std::string_view operation, std::optional<int> argument) {
    for (Button* button : findComponents<Button>())
        if (button->interactable && button->operation() == operation && (!argument || button->argument() == argument))
            return button;
    return nullptr;
}

bool Ui::press(std::string_view operation, std::optional<int> argument) {
    Button* button = findButton(operation, argument);
    return button && button->click();
}

Button* Ui::reachableButton(std::string_view operation, std::optional<int> argument) {
    if (Application::isCovered()) return nullptr;
    for (const UiElement& element : UiLayout::elements()) {
        Button* button = element.object->getComponent<Button>();
        if (!button || !button->interactable || !button->isActiveAndEnabled() || button->operation() != operation ||
            (argument && button->argument() != argument) || button->clickedInFrame_ == Time::frameCount())
            continue;
        // Probes the centre: a box from (100, 100) to (200, 140) is tested at (150, 120). A
        // covered button does not end the search, since a later one with the same operation may be
        // reachable.
        const std::optional<UiHit> hit = UiLayout::hit((element.box.min + element.box.max) * 0.5);
        if (hit && hit->button == button) return button;
    }
    return nullptr;
}

bool Ui::tap(std::string_view operation, std::optional<int> argument) {
    Button* button = reachableButton(operation, argument);
    return button && button->click();
}

bool Ui::hold(std::string_view operation, bool held) {
    Button* button = findButton(operation);
    if (button) button->setHeld(held);
    // Reports that a button was found, even if it was already in the requested state.
    return button != nullptr;
}

bool Ui::isHeld(std::string_view operation) {
    // A button disabled while held stays in the list, so its own isHeld() is asked as well.
    for (const Button* button : heldButtons())
        if (button->operation() == operation && button->isHeld()) return true;
    return false;
}

bool Ui::pressBack() {
    const std::vector<UiElement> elements = UiLayout::elements();
    // Goes from front to back. A click that runs ends the walk at once, since the operation may
    // have destroyed objects that the list still points to; a refused click moves on to the next
    // button below.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        Button* button = it->object->getComponent<Button>();
        if (button && button->backButton && button->click()) return true;
    }
    return false;
}

void Ui::setClickSound(std::string sound) { clickSound() = std::move(sound); }

std::string Ui::textOf(std::string_view objectName) {
    for (Text* text : findComponents<Text>())
        if (text->object().name() == objectName) return text->text;
    return {};
}

}  // namespace engine
