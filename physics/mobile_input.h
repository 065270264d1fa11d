// MobileInput: how the player drives on a touch screen, chosen once for the whole process.
//
// Three modes: touch-screen buttons (the default), gyroscope tilt and an on-screen steering
// wheel. The choice lasts until the program ends or another mode is chosen; it is not stored.
// Cars always read the keyboard axes "Horizontal" (steering) and "Vertical" (throttle, brake
// and reverse) and the Space key (handbrake); on top of that, the on-screen controls of the
// chosen mode:
//   - buttons bound to the operations kGas, kBrake, kHandbrake (every mode) and kLeft, kRight
//     (buttons mode), read while held (engine::Ui::isHeld);
//   - the named axis kTiltAxis (tilt mode) or kWheelAxis (steering-wheel mode), -1 full left
//     to 1 full right, written by the game's on-screen steering wheel or by the
//     device's tilt.
//
// MobileControls, on the driving panel, shows the chosen mode's controls and hides the others.
//
//     physics::MobileInput::setMode(physics::MobileInputMode::Tilt);
#pragma once

#include <string_view>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace physics {

enum class MobileInputMode { Buttons, Tilt, SteeringWheel };

// What a car is asked to do this frame.
struct DriveInput {
    double steer = 0.0;     // -1 full left .. 1 full right
    double throttle = 0.0;  // -1 full brake / reverse .. 1 full throttle
    bool handbrake = false;
};

class MobileInput {
public:
    static constexpr std::string_view kGas = "CarGas";
    static constexpr std::string_view kBrake = "CarBrake";
    static constexpr std::string_view kLeft = "CarLeft";
    static constexpr std::string_view kRight = "CarRight";
    static constexpr std::string_view kHandbrake = "CarHandbrake";
    static constexpr std::string_view kTiltAxis = "Tilt";
    static constexpr std::string_view kWheelAxis = "SteeringWheel";

    static MobileInputMode mode();
    static void setMode(MobileInputMode mode);

    // The keyboard and the chosen mode's controls together, each value clamped to its range.
    static DriveInput read();
};

// Every frame, switches on the group of the chosen mode and off the other two; the pedal
// buttons (gas, brake, handbrake) live outside these groups and stay in every mode.
class MobileControls : public engine::Behaviour {
public:
    engine::Ref<engine::Object> steeringButtons;  // holds the kLeft and kRight buttons
    engine::Ref<engine::Object> tiltHint;         // what the player sees in tilt mode
    engine::Ref<engine::Object> steeringWheel;    // the on-screen wheel

    void update() override;
};

}  // namespace physics
