// CarEffects: what a car throws off as it drives, for the player to see its speed and its
// stunts: tyre smoke and skid marks where a tyre slides, sparks and dust on a hard landing,
// glowing particles behind it while a boost acts, and a splash where it falls into the sea.
//
// A behaviour on the car's root that reads the car (its wheels' contacts, its body's velocity,
// the boost flag) and writes only into its own particle pools (engine/particles.h), children of
// the car named "TyreSmoke", "SkidMarks", "Sparks" and "Spray": it never changes what the car
// does, so headless traces stay the same with or without it.
#pragma once

#include <array>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/particles.h"
#include "engine/ref.h"

namespace scenes {

struct CarEffectSettings {
    double slidingGrip = 0.75;     // a tyre whose grip (0..1) falls below this smokes and marks the road
    double smokePerSecond = 60.0;  // puffs per sliding wheel at no grip
    double markLife = 10.0;        // seconds a skid mark stays on the road
    double hardLanding = 5.0;      // m/s downwards at touch-down that throws sparks
    double minimumAirTime = 0.25;  // seconds in the air before a landing counts
    double splashSpeed = 2.0;      // m/s downwards at the sea's surface that splashes
};

class CarEffects : public engine::Behaviour {
public:
    CarEffectSettings settings;

    void awake() override;
    void update() override;

private:
    engine::Particles* pool(const char* name, std::size_t capacity, bool additive);
    void slide(int wheel, double dt);
    void land(double downwards);
    void boost(double dt);
    void splash(engine::Vec3 at, double downwards);

    engine::Ref<engine::Particles> smoke_, marks_, sparks_, spray_;
    std::array<engine::Vec3, 4> lastMark_{};
    std::array<bool, 4> marking_{};
    std::array<double, 4> smokeDue_{};
    double airTime_ = 0.0;
    double boostDue_ = 0.0;
    engine::Vec3 lastVelocity_{0.0};
    bool underSea_ = false;
};

}  // namespace scenes
