/*
 * Adds the keyboard axes and the on-screen controls of the chosen mode into one DriveInput, and
 * shows the control group that fits. The mode is a single process-wide value: setMode() writes it,
 * read() and MobileControls::update() look it up on each call.
 */
#include "physics/mobile_input.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/process_state.h"
#include "engine/ui.h"

namespace physics {

namespace {
MobileInputMode chosen = MobileInputMode::Buttons;
// The constant exists so that its initialiser registers the reset to buttons.
const bool registered = engine::ProcessState::add([] { chosen = MobileInputMode::Buttons; });

double held(std::string_view operation) { return engine::Ui::isHeld(operation) ? 1.0 : 0.0; }
}  // namespace

MobileInputMode MobileInput::mode() { return chosen; }

void MobileInput::setMode(MobileInputMode mode) { chosen = mode; }

DriveInput MobileInput::read() {
    using engine::Input;
    double steer = Input::axis("Horizontal");
    switch (chosen) {
        // Left and right held together cancel out: 1 - 1 = 0.
        case MobileInputMode::Buttons: steer += held(kRight) - held(kLeft); break;
        case MobileInputMode::Tilt: steer += Input::axis(kTiltAxis); break;
        case MobileInputMode::SteeringWheel: steer += Input::axis(kWheelAxis); break;
    }
    const double throttle = Input::axis("Vertical") + held(kGas) - held(kBrake);
    // Sources add up before clamping: right key 1 plus right button 1 gives 2, cut to 1.
    return {std::clamp(steer, -1.0, 1.0), std::clamp(throttle, -1.0, 1.0),
            Input::key(engine::Key::Space) || engine::Ui::isHeld(kHandbrake)};
}

void MobileControls::update() {
    const MobileInputMode mode = MobileInput::mode();
    auto show = [](const engine::Ref<engine::Object>& group, bool on) {
        // An unset group is skipped, and setActive runs only on a change.
        if (group && group->activeSelf() != on) group->setActive(on);
    };
    show(steeringButtons, mode == MobileInputMode::Buttons);
    show(tiltHint, mode == MobileInputMode::Tilt);
    show(steeringWheel, mode == MobileInputMode::SteeringWheel);
}

}  // namespace physics
