// DrivingHud: what the driving panel tells the player while the car goes: its speed, how far along
// the level it is, and a short callout after each jump (its air time and how the car came down).
//
// It lives on the driving panel's HUD object and reads the car the garage handed over (`play`):
// every frame the speedometer shows the forward speed in km/h and the progress bar fills with the
// share of the road between the start and the level's end point behind the car. A jump is a time
// with no wheel on the ground for at least kMinimumAir scaled seconds; when a wheel touches again
// the callout reads "AIR 2.3 s" over a word for the landing, stays kCalloutSeconds of real time
// (slow motion does not stretch it), and a hard landing shakes the camera.
//
//     auto* hud = hudObject->addComponent<DrivingHud>();
//     hud->play = gamePlay; hud->speed = speedText; hud->progress = barFill; ...
#pragma once

#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui.h"

class Game_Play;
class CameraShake;
namespace game {
class DrivingLine;
}

class DrivingHud : public engine::Behaviour {
public:
    static constexpr double kMinimumAir = 0.5;      // scaled seconds off the ground that make a jump
    static constexpr double kCalloutSeconds = 2.5;  // real seconds a callout stays
    static constexpr double kHardLanding = 8.0;     // m/s downwards at touchdown that shake the camera
    static constexpr double kCleanTilt = 10.0;      // degrees of tilt at touchdown for a clean landing
    static constexpr double kRoughTilt = 25.0;      // degrees beyond which a landing is rough

    engine::Ref<Game_Play> play;
    engine::Ref<engine::Text> speed;      // "87 km/h"
    engine::Ref<engine::Image> progress;  // its fill: the share of the level behind the car
    engine::Ref<engine::Object> callout;  // switched on after a jump
    engine::Ref<engine::Text> airTime;    // "AIR 2.3 s"
    engine::Ref<engine::Text> landing;    // "CLEAN LANDING", "LANDED", "ROUGH LANDING"
    engine::Ref<CameraShake> shake;

    // Words for a landing at `tiltDegrees` from upright.
    static std::string landingWord(double tiltDegrees);
    // "AIR 2.3 s" for `seconds` of air time.
    static std::string airText(double seconds);

    void start() override;
    void update() override;

private:
    void showProgress(const engine::Object& car);
    void watchJump(const engine::Object& car, bool grounded);

    std::shared_ptr<const game::DrivingLine> line_;
    double endDistance_ = 0.0;  // metres along the road where the end point stands
    int nearest_ = 0;           // the road point last found nearest the car
    double airborne_ = 0.0;     // scaled seconds without a wheel on the ground
    double fallSpeed_ = 0.0;    // m/s downwards, last frame in the air
    double calloutLeft_ = 0.0;  // real seconds the callout stays
};
