/*
 * Turns SDL controller events into the window's three hooks: driving axes, keys and button clicks.
 * handle() keeps the open controllers and the last steering, gas and brake values, which all
 * connected pads share, and passes presses on to button(). That forwards a key, clicks a UI button
 * found by its operation name, or works with the focus. The focus is checked against the current
 * UI layout each time it is used, so a button that has been covered or disabled since is not
 * clicked.
 */
#include "window/gamepad.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object.h"
#include "engine/ui_layout.h"

namespace window {

namespace {

using engine::Key;
using engine::Vec2;

// An axis of SDL's -32768..32767 as -1..1, the dead zone read as 0 and the rest spread over 0..1.
double stick(Sint16 value) {
    // -32768 / 32767 falls slightly below -1, hence the clamp.
    const double at = std::clamp(double(value) / 32767.0, -1.0, 1.0);
    if (std::abs(at) < Gamepad::kDeadZone) return 0.0;
    // Rescaling lets the value rise from 0 at the dead zone's edge instead of jumping to 0.15, and
    // copysign restores the direction. Half travel, 0.5, gives (0.5 - 0.15) / 0.85, about 0.41.
    return std::copysign((std::abs(at) - Gamepad::kDeadZone) / (1.0 - Gamepad::kDeadZone), at);
}

// The button a finger reaches at the centre of an element, if the element is a clickable button.
engine::Button* reachableAt(const engine::UiElement& element) {
    auto* button = element.object->getComponent<engine::Button>();
    if (!button || !button->interactable || !button->isActiveAndEnabled()) return nullptr;
    // The hit test rejects a button whose middle is covered, since the hit then belongs to another
    // button or to none.
    const auto hit = engine::UiLayout::hit((element.box.min + element.box.max) * 0.5);
    return hit && hit->button == button ? button : nullptr;
}

Vec2 centreOf(const engine::Button& button) {
    for (const engine::UiElement& element : engine::UiLayout::elements())
        if (element.object == &button.object()) return (element.box.min + element.box.max) * 0.5;
    return engine::UiLayout::screenSize() * 0.5;
}

}  // namespace

Gamepad::~Gamepad() {
    for (const auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

engine::Button* Gamepad::focused() const {
    engine::Button* button = focus_.get();
    if (!button) return nullptr;
    // focus_ is kept while its button is hidden or blocked, so the focus returns once the button
    // is reachable again.
    for (const engine::UiElement& element : engine::UiLayout::elements())
        if (element.object == &button->object()) return reachableAt(element);
    return nullptr;
}

void Gamepad::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index when a device is added but an instance id when it is
            // removed, so the map is keyed by instance id.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
                open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (const auto found = open_.find(event.cdevice.which); found != open_.end()) {
                SDL_GameControllerClose(found->second);
                open_.erase(found);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const double before = steer_, gasBefore = gas_, brakeBefore = brake_;
            const double value = stick(event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) steer_ = value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) gas_ = std::max(value, 0.0);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) brake_ = std::max(value, 0.0);
            // Unchanged values are not sent, so jitter inside the dead zone does not overwrite
            // axes held by keys. Gas 1 with brake 0.25 gives a vertical of 0.75.
            if (steer_ != before || gas_ != gasBefore || brake_ != brakeBefore) hooks_.axes(steer_, gas_ - brake_);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN); break;
        default: break;
    }
}

void Gamepad::button(Uint8 button, bool down) {
    switch (button) {
        // Held keys need their release too, so X and B are handled before releases are dropped
        // below.
        case SDL_CONTROLLER_BUTTON_X: hooks_.key(Key::Space, down); return;
        case SDL_CONTROLLER_BUTTON_B: hooks_.key(Key::Escape, down); return;
        default: break;
    }
    if (!down) return;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            if (engine::Button* target = focused()) hooks_.click(*target);
            return;
        case SDL_CONTROLLER_BUTTON_Y: tapOperation("Reset_car"); return;
        case SDL_CONTROLLER_BUTTON_BACK: tapOperation("cameraReverse"); return;
        case SDL_CONTROLLER_BUTTON_START:
            if (engine::Ui::reachableButton("OnPause"))
                tapOperation("OnPause");
            else
                tapOperation("OnResume");
            return;
        // The layout's y runs up, the D-pad's "up" too.
        case SDL_CONTROLLER_BUTTON_DPAD_UP: moveFocus({0, 1}); return;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: moveFocus({0, -1}); return;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: moveFocus({-1, 0}); return;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: moveFocus({1, 0}); return;
        default: return;
    }
}

void Gamepad::tapOperation(std::string_view operation) {
    if (engine::Button* target = engine::Ui::reachableButton(operation)) hooks_.click(*target);
}

// To the nearest clickable button in the direction, straight ahead counting more than off to the
// side; the first press (nothing focused yet) picks the one nearest the screen's centre that way.
void Gamepad::moveFocus(Vec2 direction) {
    engine::Button* current = focused();
    const Vec2 from = current ? centreOf(*current) : engine::UiLayout::screenSize() * 0.5;
    engine::Button* best = nullptr;
    double bestScore = std::numeric_limits<double>::infinity();
    for (const engine::UiElement& element : engine::UiLayout::elements()) {
        engine::Button* button = reachableAt(element);
        if (!button || button == current) continue;
        const Vec2 offset = (element.box.min + element.box.max) * 0.5 - from;
        const double ahead = offset.x * direction.x + offset.y * direction.y;
        const double aside = std::abs(offset.x * direction.y - offset.y * direction.x);
        // From a focused button, one exactly level with it does not count as ahead. Without a
        // focus, zero is allowed, so a button at the very centre of the screen can be picked.
        if (current ? ahead <= 0.0 : ahead < 0.0) continue;
        // Going right, an offset of (100, 50) scores 100 + 2 * 50 = 200 and loses to (180, 0),
        // which scores 180.
        const double score = ahead + 2.0 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    // With nothing in that direction the focus stays where it was.
    if (best) focus_ = best;
}

}  // namespace window
