/*
 * Turns the shown car's motion into the panel's texts, progress bar and jump callout. start()
 * finds the level's road and how far along it the end point stands; update() then reads the car
 * and hands it to showProgress() and watchJump(). Both share nearest_: showProgress() searches for
 * it, and watchJump() takes the road's slope and heading from that point. Without a road the bar
 * is left alone and landings are measured against level ground.
 */
#include "game/driving_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/time.h"
#include "game/camera_shake.h"
#include "game/game_play.h"
#include "game/level_setup.h"
#include "game/progress.h"
#include "game/track_lines.h"
#include "physics/rigidbody.h"

namespace {
// A nearest-point search that lands farther than this from the car (a reset put it back) searches
// the whole road again.
constexpr double kLostTrack = 25.0;
// Landing speeds (m/s downwards) from kHardLanding up to this shake the camera ever harder.
constexpr double kHardestLanding = 25.0;
}  // namespace

std::string DrivingHud::landingWord(double tiltDegrees) {
    if (tiltDegrees <= kCleanTilt) return "CLEAN LANDING";
    if (tiltDegrees <= kRoughTilt) return "LANDED";
    return "ROUGH LANDING";
}

std::string DrivingHud::airText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "AIR %.1f s", seconds);
    return text;
}

void DrivingHud::start() {
    if (const game::LevelSetup* setup = game::levelSetup(engine::Prefs::getInt(game::keys::kLevelNumber))) {
        line_ = game::TrackLines::of(setup->levelObject);
        if (line_) {
            // The window spans the full length, as the end point can stand anywhere along the
            // road.
            const int end = line_->nearest(setup->endPoint, 0, line_->length());
            endDistance_ = line_->points()[std::size_t(end)].distance;
        }
    }
    if (callout) callout->setActive(false);
}

void DrivingHud::update() {
    const physics::VehicleController* car = play ? play->shownVehicle() : nullptr;
    if (!car) return;
    if (speed) speed->text = std::to_string(int(std::lround(std::abs(car->forwardSpeed()) * 3.6))) + " km/h";
    showProgress(car->object());
    watchJump(car->object(), car->groundedFL || car->groundedFR || car->groundedRL || car->groundedRR);
    if (calloutLeft_ > 0.0) {
        calloutLeft_ -= engine::Time::unscaledDeltaTime();
        if (calloutLeft_ <= 0.0 && callout) callout->setActive(false);
    }
}

void DrivingHud::showProgress(const engine::Object& car) {
    if (!line_ || !progress || endDistance_ <= 0.0) return;
    const engine::Vec3 at = car.transform().position();
    // Measured over the ground only, so a car high above the road in a jump does not count as
    // lost.
    const auto flatDistance = [&](int index) {
        const engine::Vec3 d = line_->points()[std::size_t(index)].position - at;
        return std::hypot(d.x, d.z);
    };
    nearest_ = line_->nearest(at, nearest_);
    if (flatDistance(nearest_) > kLostTrack) nearest_ = line_->nearest(at, 0, line_->length());
    progress->fillAmount = std::clamp(line_->points()[std::size_t(nearest_)].distance / endDistance_, 0.0, 1.0);
}

void DrivingHud::watchJump(const engine::Object& car, bool grounded) {
    const auto* body = car.getComponent<physics::Rigidbody>();
    if (!grounded) {
        airborne_ += engine::Time::deltaTime();
        if (body) fallSpeed_ = -body->velocity().y;
        return;
    }
    // The grounded branch clears airborne_ at its end, so short hops do not add up to a jump.
    if (airborne_ >= kMinimumAir) {
        // Tilt from the road's own slope there: landings are steep, and a car that meets one
        // parallel has landed clean.
        double grade = 0.0;
        if (line_) grade = line_->points()[std::size_t(nearest_)].grade;
        const double yaw = line_ ? line_->points()[std::size_t(nearest_)].yaw : 0.0;
        // The road's normal: at yaw 0 a grade of -0.5 gives (0, 1, 0.5) before normalizing,
        // leaning forward down the slope.
        const engine::Vec3 road = glm::normalize(engine::Vec3(0.0, 1.0, 0.0) - grade * game::headingVector(yaw));
        // Rounding can push the dot product just past 1, where acos gives NaN; hence the clamp.
        const double tilt = glm::degrees(std::acos(std::clamp(glm::dot(car.transform().up(), road), -1.0, 1.0)));
        if (airTime) airTime->text = airText(airborne_);
        if (landing) landing->text = landingWord(tilt);
        if (callout) callout->setActive(true);
        calloutLeft_ = kCalloutSeconds;
        // The strength starts at 0.3 and reaches 1 at 25 m/s: a 16.5 m/s fall gives 0.65.
        if (shake && fallSpeed_ > kHardLanding)
            shake->shake((fallSpeed_ - kHardLanding) / (kHardestLanding - kHardLanding) * 0.7 + 0.3);
    }
    airborne_ = 0.0;
    fallSpeed_ = 0.0;
}
