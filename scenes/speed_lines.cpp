#include "scenes/speed_lines.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/time.h"
#include "game/nos.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"

namespace scenes {

namespace {
constexpr engine::Color kStreak{0.93f, 0.96f, 1.0f, 1.0f};
// The shape of the view the streaks are placed in: the UI's reference canvas (1280 x 720), which
// the scene keeps or is letterboxed to on every window that is not wider.
constexpr double kViewAspect = 16.0 / 9.0;
// Where a streak's far end starts, in degrees round the view's centre (0 to the right, 90 up):
// the sides and the top, never the bottom, where the road runs towards the car.
constexpr double kFirstAngle = -20.0, kLastAngle = 200.0;
constexpr double kLeavesView = 1.05;  // a far end this far out (1 = the rim) is past the edge
constexpr double kClearAhead = 4.0;   // metres between the camera and a streak's near end, at least
}  // namespace

void SpeedLines::awake() {
    engine::Object* holder = engine::createObject("SpeedLines", &object());
    auto* lines = holder->addComponent<engine::Particles>();
    lines->capacity = settings.capacity;
    lines_ = lines;
}

void SpeedLines::update() {
    engine::Particles& lines = *lines_;
    const auto* vehicle = object().getComponent<physics::VehicleController>();
    const auto* body = object().getComponent<physics::Rigidbody>();
    const double dt = engine::Time::deltaTime();
    if (!vehicle || !body || !vehicle->canControl || engine::Time::timeScale() < 1.0) {
        // Not driving at the game's pace: nothing may stand still over a pause or a panel.
        lines.clear();
        due_ = 0.0;
        return;
    }
    const engine::Vec3 velocity = body->velocity();
    const double speed = glm::length(velocity);
    const double strength =
        std::clamp((speed - settings.fadeInSpeed) / (settings.fullSpeed - settings.fadeInSpeed), 0.0, 1.0);
    if (strength <= 0.0 || dt <= 0.0) {
        due_ = 0.0;
        return;
    }
    const bool boosting = nos::NOS;
    due_ += settings.linesPerSecond * strength * (boosting ? settings.boostDensity : 1.0) * dt;
    for (; due_ >= 1.0; due_ -= 1.0) emit(speed, velocity, strength, boosting);
}

void SpeedLines::emit(double speed, engine::Vec3 velocity, double strength, bool boosting) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Particles& lines = *lines_;
    const engine::Transform& view = camera->transform();
    const double tanUp = std::tan(glm::radians(camera->fieldOfView * 0.5)), tanAcross = tanUp * kViewAspect;
    const double angle = glm::radians(kFirstAngle + lines.spread() * (kLastAngle - kFirstAngle));
    const double rim = settings.innerRim + lines.spread() * (settings.outerRim - settings.innerRim);
    const double ahead = settings.nearest + lines.spread() * (settings.farthest - settings.nearest);
    const engine::Vec3 forward = view.forward();
    const engine::Vec3 farEnd = view.position() + forward * ahead +
                                view.right() * (std::cos(angle) * rim * tanAcross * ahead) +
                                view.up() * (std::sin(angle) * rim * tanUp * ahead);
    const double length =
        std::min(speed * settings.secondsLong * (boosting ? settings.boostDensity : 1.0), ahead - kClearAhead);

    engine::Particle streak;
    streak.position = farEnd - forward * (length * 0.5);
    // It lies along the view's axis and faces it, and the car's speed carries it straight out from
    // the view's centre (the camera moves with the car), until its far end has left the view.
    streak.along = forward;
    streak.normal = -(view.up() * std::sin(angle) + view.right() * std::cos(angle));
    streak.length = length;
    streak.velocity = velocity - forward * speed;
    streak.life = ahead * (1.0 - rim / kLeavesView) / speed;
    streak.size = {settings.width, settings.width};
    const float opacity = float(std::min(settings.opacity * strength * (boosting ? 1.5 : 1.0), 1.0));
    // Faint while far and small, at full strength by the edge.
    streak.color = {kStreak.r, kStreak.g, kStreak.b, opacity * 0.35f};
    streak.fade = {kStreak.r, kStreak.g, kStreak.b, opacity};
    lines.emit(streak);
}

}  // namespace scenes
