#include "engine/ui.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui_layout.h"

namespace engine {

void Button::bind(std::string operation, std::function<void()> onClick) {
    operation_ = std::move(operation);
    argument_.reset();
    onClick_ = std::move(onClick);
}

void Button::bind(std::string operation, int argument, std::function<void()> onClick) {
    bind(std::move(operation), std::move(onClick));
    argument_ = argument;
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled() || !onClick_) return false;
    // A copy: the operation may rebind or destroy this button.
    auto onClick = onClick_;
    onClick();
    return true;
}

void Slider::setValue(double value) {
    const double clamped = std::clamp(value, minValue, maxValue);
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.raise(value_);
}

double Slider::normalizedValue() const {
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

bool Ui::pressBack() {
    const std::vector<UiElement> elements = UiLayout::elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        Button* button = it->object->getComponent<Button>();
        if (button && button->backButton && button->click()) return true;
    }
    return false;
}

std::string Ui::textOf(std::string_view objectName) {
    for (Text* text : findComponents<Text>())
        if (text->object().name() == objectName) return text->text;
    return {};
}

}  // namespace engine
