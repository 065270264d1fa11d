// SteeringWheel: the on-screen steering wheel of the steering-wheel control mode, a slider from
// -1 (full left) to 1 (full right) on the driving panel.
//
// Every frame it hands the slider's value to the cars as the wheel axis (physics::MobileInput::
// kWheelAxis); when the player lets go, the wheel turns back to straight, as a real one does.
// It writes the axis only while it runs, and straightens it when it is switched off, so a hidden
// wheel never steers.
//
//     wheelObject->addComponent<SteeringWheel>()->wheel = slider;
#pragma once

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace game {

class SteeringWheel : public engine::Behaviour {
public:
    // How fast a released wheel turns back, in wheel ranges (-1..1 is 2) per real second.
    static constexpr double kReturnPerSecond = 4.0;

    engine::Ref<engine::Slider> wheel;

    void update() override;
    void onDisable() override;
};

}  // namespace game
