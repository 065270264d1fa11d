#include "scenes/car_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sea.h"
#include "engine/time.h"
#include "game/nos.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"

namespace scenes {

namespace {
constexpr engine::Color kSmoke{0.82f, 0.82f, 0.84f, 0.55f};
constexpr engine::Color kSmokeGone{0.9f, 0.9f, 0.92f, 0.0f};
constexpr engine::Color kMark{0.04f, 0.04f, 0.05f, 0.75f};
constexpr engine::Color kMarkGone{0.04f, 0.04f, 0.05f, 0.0f};
constexpr engine::Color kSpark{1.0f, 0.8f, 0.3f, 1.0f};
constexpr engine::Color kSparkGone{1.0f, 0.3f, 0.05f, 0.0f};
constexpr engine::Color kDust{0.62f, 0.58f, 0.52f, 0.5f};
constexpr engine::Color kBoost{0.35f, 0.7f, 1.0f, 0.9f};
constexpr engine::Color kBoostGone{1.0f, 0.45f, 0.1f, 0.0f};
constexpr engine::Color kFoam{0.95f, 0.97f, 1.0f, 0.95f};
constexpr engine::Color kFoamGone{0.75f, 0.85f, 0.95f, 0.0f};
constexpr double kGravity = 9.81;
constexpr double kTyreWidth = 0.3;  // metres of a skid mark's width
constexpr double kMarkStep = 0.4;   // metres of road one mark covers
}  // namespace

engine::Particles* CarEffects::pool(const char* name, std::size_t capacity, bool additive) {
    engine::Object* holder = engine::createObject(name, &object());
    auto* particles = holder->addComponent<engine::Particles>();
    particles->capacity = capacity;
    particles->additive = additive;
    return particles;
}

void CarEffects::awake() {
    smoke_ = pool("TyreSmoke", 160, false);
    marks_ = pool("SkidMarks", 1200, false);
    sparks_ = pool("Sparks", 160, true);
    spray_ = pool("Spray", 240, false);
}

void CarEffects::update() {
    const double dt = engine::Time::deltaTime();
    auto* vehicle = object().getComponent<physics::VehicleController>();
    auto* body = object().getComponent<physics::Rigidbody>();
    if (!vehicle || !body || dt <= 0.0) return;
    const engine::Vec3 velocity = body->velocity();

    bool anyDown = false;
    for (int wheel = 0; wheel < 4; ++wheel) {
        anyDown = anyDown || vehicle->wheelContact(wheel).grounded;
        slide(wheel, dt);
    }
    if (anyDown) {
        if (airTime_ >= settings.minimumAirTime) land(-lastVelocity_.y);
        airTime_ = 0.0;
    } else {
        airTime_ += dt;
    }
    boost(dt);

    if (const engine::Sea* sea = engine::findComponent<engine::Sea>()) {
        const engine::Vec3 at = object().transform().position();
        const double level = sea->transform().position().y;
        if (!underSea_ && at.y < level && -velocity.y > settings.splashSpeed) splash({at.x, level, at.z}, -velocity.y);
        underSea_ = at.y < level;
    }
    lastVelocity_ = velocity;
}

void CarEffects::slide(int wheel, double dt) {
    const physics::WheelContact contact = object().getComponent<physics::VehicleController>()->wheelContact(wheel);
    const std::size_t w = std::size_t(wheel);
    const bool sliding = contact.grounded && contact.grip < settings.slidingGrip;
    if (!sliding) {
        marking_[w] = false;
        return;
    }
    // Smoke: more the less the tyre holds.
    const double slip = 1.0 - std::clamp(contact.grip, 0.0, 1.0);
    smokeDue_[w] += settings.smokePerSecond * slip * dt;
    engine::Particles& smoke = *smoke_;
    for (; smokeDue_[w] >= 1.0; smokeDue_[w] -= 1.0) {
        engine::Particle puff;
        puff.position = contact.point + engine::Vec3(smoke.spread() - 0.5, 0.2, smoke.spread() - 0.5) * 0.6;
        puff.velocity = engine::Vec3(smoke.spread() - 0.5, 0.6 + smoke.spread(), smoke.spread() - 0.5) * 1.5;
        puff.life = 1.2 + smoke.spread() * 0.8;
        puff.size = {0.6, 2.6};
        puff.color = kSmoke;
        puff.fade = kSmokeGone;
        puff.drag = 1.2;
        smoke.emit(puff);
    }
    // Marks: one strip per stretch of road the tyre slid over.
    if (!marking_[w]) {
        marking_[w] = true;
        lastMark_[w] = contact.point;
        return;
    }
    const engine::Vec3 run = contact.point - lastMark_[w];
    const double length = glm::length(run);
    if (length < kMarkStep) return;
    engine::Particle mark;
    mark.position = lastMark_[w] + run * 0.5;
    mark.normal = contact.normal;
    mark.along = run / length;
    mark.length = length;
    mark.life = settings.markLife;
    mark.size = {kTyreWidth, kTyreWidth};
    mark.color = kMark;
    mark.fade = kMarkGone;
    marks_->emit(mark);
    lastMark_[w] = contact.point;
}

void CarEffects::land(double downwards) {
    if (downwards < settings.hardLanding) return;
    engine::Particles& sparks = *sparks_;
    const engine::Vec3 at = object().transform().position() - object().transform().up() * 0.4;
    const int count = int(std::min(30.0 + downwards * 6.0, 140.0));
    for (int i = 0; i < count; ++i) {
        engine::Particle spark;
        const double angle = sparks.spread() * 6.2831853;
        const double speed = 3.0 + sparks.spread() * (4.0 + downwards * 0.5);
        spark.position = at + engine::Vec3(std::cos(angle), 0.0, std::sin(angle)) * 0.8;
        spark.velocity = engine::Vec3(std::cos(angle) * speed, 1.5 + sparks.spread() * 4.0, std::sin(angle) * speed) +
                         lastVelocity_ * 0.3;
        spark.life = 0.35 + sparks.spread() * 0.45;
        spark.size = {0.22, 0.05};
        spark.color = kSpark;
        spark.fade = kSparkGone;
        spark.gravity = kGravity;
        sparks.emit(spark);
    }
    engine::Particles& dust = *smoke_;
    for (int i = 0; i < count / 3; ++i) {
        engine::Particle puff;
        const double angle = dust.spread() * 6.2831853;
        puff.position = at + engine::Vec3(std::cos(angle), 0.0, std::sin(angle)) * 1.2;
        puff.velocity = engine::Vec3(std::cos(angle) * 3.0, 0.8, std::sin(angle) * 3.0);
        puff.life = 1.0 + dust.spread();
        puff.size = {0.8, 3.0};
        puff.color = kDust;
        puff.fade = kSmokeGone;
        puff.drag = 1.5;
        dust.emit(puff);
    }
}

void CarEffects::boost(double dt) {
    if (!nos::NOS) {
        boostDue_ = 0.0;
        return;
    }
    engine::Particles& glow = *sparks_;
    const engine::Transform& car = object().transform();
    boostDue_ += 90.0 * dt;
    for (; boostDue_ >= 1.0; boostDue_ -= 1.0) {
        engine::Particle p;
        const double side = glow.spread() < 0.5 ? -0.45 : 0.45;
        p.position = car.position() + car.rotation() * engine::Vec3(side, -0.1, -2.4);
        p.velocity =
            -car.forward() * (6.0 + glow.spread() * 4.0) + engine::Vec3(glow.spread() - 0.5, glow.spread() - 0.3, 0.0);
        p.life = 0.3 + glow.spread() * 0.3;
        p.size = {0.5, 0.1};
        p.color = kBoost;
        p.fade = kBoostGone;
        glow.emit(p);
    }
}

void CarEffects::splash(engine::Vec3 at, double downwards) {
    engine::Particles& spray = *spray_;
    const int count = int(std::min(100.0 + downwards * 8.0, 240.0));
    for (int i = 0; i < count; ++i) {
        engine::Particle drop;
        const double angle = spray.spread() * 6.2831853;
        const double out = 1.0 + spray.spread() * 3.0;
        drop.position = at + engine::Vec3(std::cos(angle), 0.0, std::sin(angle)) * (spray.spread() * 2.0);
        drop.velocity =
            engine::Vec3(std::cos(angle) * out, 4.0 + spray.spread() * (4.0 + downwards * 0.3), std::sin(angle) * out);
        drop.life = 1.0 + spray.spread();
        drop.size = {0.5 + spray.spread() * 0.5, 1.6};
        drop.color = kFoam;
        drop.fade = kFoamGone;
        drop.gravity = kGravity;
        spray.emit(drop);
    }
}

}  // namespace scenes
