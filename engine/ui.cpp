#include "engine/ui.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui_layout.h"

namespace engine {

void Button::bind(std::string operation, std::function<void()> onClick) {
    operation_ = std::move(operation);
    onClick_ = std::move(onClick);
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

Button* Ui::findButton(std::string_view operation) {
    for (Button* button : findComponents<Button>())
        if (button->interactable && button->operation() == operation) return button;
    return nullptr;
}

bool Ui::press(std::string_view operation) {
    Button* button = findButton(operation);
    return button && button->click();
}

bool Ui::hold(std::string_view operation, bool held) {
    Button* button = findButton(operation);
    if (button) button->setHeld(held);
    return button != nullptr;
}

bool Ui::isHeld(std::string_view operation) {
    for (Button* button : findComponents<Button>())
        if (button->operation() == operation && button->isHeld()) return true;
    return false;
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
