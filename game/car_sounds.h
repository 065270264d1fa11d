// CarSounds: what a car sounds like. It steers the car's engine note and tyre squeal every frame
// and thumps when the car lands.
//
// The engine note's pitch rises with the share of the top speed the car goes and a little with
// the throttle, its volume with the throttle; the squeal comes in while grounded wheels slide
// sideways faster than kSqueakSpeed; a landing after more than kLandingAirTime in the air thumps,
// louder for a harder landing. Both sources are Effects, so slow motion lowers them and a
// standing game holds them (engine/audio.h).
//
//     auto* sounds = car->addComponent<game::CarSounds>();
//     sounds->engineNote = engineSource;   // looping, playOnEnable
//     sounds->tyres = squealSource;        // looping
#pragma once

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace game {

class CarSounds : public engine::Behaviour {
public:
    static constexpr double kIdlePitch = 0.7;        // engine note at standstill
    static constexpr double kTopSpeedPitch = 2.2;    // engine note at the top speed
    static constexpr double kThrottlePitch = 0.1;    // added at full throttle
    static constexpr double kSqueakSpeed = 3.0;      // sideways m/s where the squeal starts
    static constexpr double kFullSqueal = 10.0;      // sideways m/s of the loudest squeal
    static constexpr double kLandingAirTime = 0.3;   // scaled seconds in the air before a thump
    static constexpr double kHardestLanding = 12.0;  // falling m/s of the loudest thump

    engine::Ref<engine::AudioSource> engineNote;
    engine::Ref<engine::AudioSource> tyres;

    void update() override;

private:
    double airTime_ = 0.0;
    double fallSpeed_ = 0.0;  // m/s downward in the last airborne frame
};

}  // namespace game
