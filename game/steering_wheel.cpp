#include "game/steering_wheel.h"

#include <algorithm>
#include <string>

#include "engine/input.h"
#include "engine/time.h"
#include "physics/mobile_input.h"

namespace game {

namespace {
void steer(double turn) { engine::Input::setAxis(std::string(physics::MobileInput::kWheelAxis), turn); }
}  // namespace

void SteeringWheel::update() {
    if (!wheel) return;
    if (!wheel->isHeld()) {
        // Real time: the wheel comes back also while the game is slowed down.
        const double step = kReturnPerSecond * engine::Time::unscaledDeltaTime();
        wheel->setValue(wheel->value() - std::clamp(wheel->value(), -step, step));
    }
    steer(wheel->value());
}

void SteeringWheel::onDisable() { steer(0.0); }

}  // namespace game
