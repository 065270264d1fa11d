// SpeedLines: thin pale streaks that rush past the edges of the view while the car goes fast, so
// the player feels the speed beside the chase camera's widening view. They fade in from
// `fadeInSpeed`, grow denser and longer up to `fullSpeed` and more so while a boost acts; the
// centre of the view (the car and the road ahead) and its bottom stay clear.
//
// A behaviour on the car's root. Each streak is a strip lying along the car's travel, placed in
// the world a few tens of metres ahead of the main camera at the rim of its view, so the car's own
// motion carries it outwards and past. They show only while the player drives at the game's normal
// pace: not in the garage, and none are left behind a pause, a slow-motion stunt, a fall or a panel
// that slows the time. Like CarEffects it writes only into its own particle pool (a child named
// "SpeedLines") and draws its numbers from that pool's own sequence, so a headless trace stays the
// same with or without it.
#pragma once

#include "engine/behaviour.h"
#include "engine/particles.h"
#include "engine/ref.h"

namespace scenes {

struct SpeedLineSettings {
    double fadeInSpeed = 25.0;      // metres per second where the first streaks show
    double fullSpeed = 50.0;        // metres per second where they are densest and longest
    double linesPerSecond = 220.0;  // streaks born per second at full speed
    double boostDensity = 1.6;      // times as many, and as long, while a boost acts
    double secondsLong = 0.12;      // a streak is the road the car covers in this time
    double opacity = 0.4;           // at full speed (0..1); a boost adds half of it again
    double width = 0.07;            // metres across
    double nearest = 12.0;          // metres ahead of the camera of a streak's far end, at least
    double farthest = 32.0;         // and at most
    double innerRim = 0.55;         // how far out a streak's far end starts: 0 the view's centre, 1 its rim
    double outerRim = 0.9;
    std::size_t capacity = 48;  // streaks on screen at most
};

class SpeedLines : public engine::Behaviour {
public:
    SpeedLineSettings settings;

    void awake() override;
    void update() override;

private:
    void emit(double speed, engine::Vec3 velocity, double strength, bool boosting);

    engine::Ref<engine::Particles> lines_;
    double due_ = 0.0;  // streaks owed to the next frame
};

}  // namespace scenes
