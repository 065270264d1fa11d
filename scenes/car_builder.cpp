#include "scenes/car_builder.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/mesh.h"
#include "engine/time.h"
#include "game/car_models.h"
#include "game/car_sounds.h"
#include "game/nos.h"
#include "game/player_panels.h"
#include "game/sounds.h"
#include "physics/collider.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"
#include "scenes/car_effects.h"
#include "scenes/speed_lines.h"

namespace scenes {

namespace {
constexpr engine::Color kTyre{0.06f, 0.06f, 0.07f, 1.0f};
constexpr engine::Color kRim{0.78f, 0.80f, 0.84f, 1.0f};
constexpr engine::Color kGlass{0.10f, 0.14f, 0.20f, 1.0f};
constexpr engine::Color kHeadlight{1.0f, 0.97f, 0.82f, 1.0f};
constexpr engine::Color kTaillight{0.85f, 0.05f, 0.05f, 1.0f};
constexpr engine::Color kFlame{1.0f, 0.55f, 0.10f, 1.0f};
constexpr engine::Color kFlameCore{1.0f, 0.92f, 0.55f, 1.0f};
// Springs hang from just above the bottom of the body.
constexpr double kMountAboveBottom = 0.1;
constexpr double kBevel = 0.07;       // metres rounded off the body's long edges
constexpr float kPaintGloss = 0.55f;  // the sun's highlight on the paint and glass

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// A car's side view: the body's outline and the cabin's (glass) outline, in fractions of the
// half-length (x, +1 the nose) and of the body's half-height (y, +1 its top). The cabin's top
// is at 1 + `roof` (the cabin's height in body half-heights).
struct Silhouette {
    std::vector<Vec2> body;
    std::vector<Vec2> cabin;
    bool rollBar = false;   // an open bed or cockpit with a bar over it
    bool bedWalls = false;  // a pickup's load bed behind the cabin
};

// One silhouette per model: hatchback, buggy, coupe, muscle car, sports car.
Silhouette silhouetteOf(int model, double roof) {
    const double r = 1.0 + roof;
    switch (model) {
        case 0:  // hatchback: short nose, tall cabin with an upright tailgate
            return {{{-1.0, -0.7},
                     {-0.98, 0.85},
                     {-0.92, 1.0},
                     {0.45, 1.0},
                     {0.9, 0.75},
                     {1.0, 0.3},
                     {1.0, -0.7},
                     {0.94, -1.0},
                     {-0.94, -1.0}},
                    {{-0.93, 1.0}, {-0.88, r}, {0.08, r}, {0.42, 1.0}}};
        case 1:  // buggy / pickup: cab forward, open bed with a roll bar
            return {{{-1.0, -0.9},
                     {-1.0, 1.0},
                     {0.55, 1.0},
                     {0.95, 0.65},
                     {1.0, 0.0},
                     {0.95, -0.9},
                     {0.8, -1.0},
                     {-0.85, -1.0}},
                    {{-0.2, 1.0}, {-0.16, r}, {0.3, r}, {0.52, 1.0}},
                    true,
                    true};
        case 2:  // coupe: long fastback falling to a short tail
            return {{{-1.0, -0.6},
                     {-0.97, 0.7},
                     {-0.85, 0.95},
                     {0.5, 1.0},
                     {0.92, 0.6},
                     {1.0, 0.1},
                     {1.0, -0.6},
                     {0.92, -1.0},
                     {-0.92, -1.0}},
                    {{-0.8, 1.0}, {-0.3, r}, {0.05, r}, {0.4, 1.0}}};
        case 3:  // muscle car: long flat hood, upright nose, short deck behind a small cabin
            return {{{-1.0, -0.8},
                     {-1.0, 0.9},
                     {-0.95, 1.0},
                     {0.9, 1.05},
                     {1.0, 0.85},
                     {1.0, -0.8},
                     {0.95, -1.0},
                     {-0.95, -1.0}},
                    {{-0.62, 1.0}, {-0.5, r}, {-0.02, r}, {0.22, 1.0}}};
        default:  // sports car: a low wedge, cabin far back
            return {{{-1.0, -0.5},
                     {-0.98, 1.0},
                     {-0.3, 1.05},
                     {0.6, 0.75},
                     {1.0, 0.1},
                     {1.0, -0.5},
                     {0.9, -1.0},
                     {-0.9, -1.0}},
                    {{-0.75, 1.02}, {-0.55, r}, {-0.15, r}, {0.3, 0.85}}};
    }
}

std::vector<Vec2> scaled(const std::vector<Vec2>& outline, Vec2 half) {
    std::vector<Vec2> points;
    for (Vec2 p : outline) points.push_back(p * half);
    return points;
}

Mesh bodyMesh(int model, const game::CarModel& car) {
    const Vec3 body = car.bodySize;
    const Vec2 half(body.z * 0.5, body.y * 0.5);
    const Silhouette look = silhouetteOf(model, car.cabinSize.y / half.y);
    Mesh mesh = Mesh::extrusion(scaled(look.body, half), body.x, kBevel, car.body);
    // The cabin: glass all round under a roof in the body's colour.
    std::vector<Vec2> cabin = scaled(look.cabin, half);
    for (Vec2& p : cabin) p.x += car.cabinOffset * 0.5;
    mesh.append(Mesh::extrusion(cabin, car.cabinSize.x, kBevel * 0.6, kGlass));
    const Vec2 roofFront = cabin[2], roofBack = cabin[1];
    mesh.append(Mesh::box({car.cabinSize.x * 0.96, 0.05, roofFront.x - roofBack.x + 0.04}, car.body),
                {0.0, roofBack.y + 0.02, (roofFront.x + roofBack.x) * 0.5});
    // Bumpers, then head and tail lights on the nose and the tail.
    const Vec3 bumper{body.x * 1.02, body.y * 0.28, 0.16};
    for (const double end : {-1.0, 1.0}) mesh.append(Mesh::box(bumper, car.trim), {0.0, -body.y * 0.32, end * half.x});
    for (const double side : {-1.0, 1.0}) {
        mesh.append(Mesh::box({0.34, 0.12, 0.06}, kHeadlight), {side * body.x * 0.32, body.y * 0.12, half.x + 0.01});
        mesh.append(Mesh::box({0.30, 0.10, 0.06}, kTaillight), {side * body.x * 0.34, body.y * 0.2, -half.x - 0.01});
    }
    // A dark grille between the headlights.
    mesh.append(Mesh::box({body.x * 0.36, 0.1, 0.05}, car.trim), {0.0, body.y * 0.08, half.x + 0.015});
    if (look.bedWalls) {
        const double bedFront = cabin[0].x, bedLength = bedFront + half.x;
        mesh.append(Mesh::box({body.x * 0.84, 0.02, bedLength}, car.trim),
                    {0.0, half.y + 0.01, bedFront - bedLength * 0.5});
    }
    if (look.rollBar) {
        const double z = cabin[0].x - 0.25;
        for (const double side : {-1.0, 1.0})
            mesh.append(Mesh::box({0.08, car.cabinSize.y, 0.08}, car.trim),
                        {side * body.x * 0.4, half.y + car.cabinSize.y * 0.5, z});
        mesh.append(Mesh::box({body.x * 0.88, 0.08, 0.08}, car.trim), {0.0, half.y + car.cabinSize.y, z});
    }
    if (car.spoiler) {
        mesh.append(Mesh::box({body.x * 0.92, 0.05, 0.34}, car.trim), {0.0, half.y + 0.3, -half.x * 0.88});
        for (const double side : {-1.0, 1.0})
            mesh.append(Mesh::box({0.06, 0.3, 0.12}, car.trim), {side * body.x * 0.35, half.y + 0.14, -half.x * 0.88});
    }
    return mesh;
}

// A tyre round a rim with five spokes, so its turning shows.
Mesh wheelMesh(const game::CarModel& car) {
    // A cylinder stands along Y; turned a quarter about Z it rolls about X.
    const engine::Quat rolling = engine::quatFromEuler({0.0, 0.0, 90.0});
    Mesh wheel;
    wheel.append(Mesh::cylinder(car.wheelRadius, car.wheelWidth, 24, kTyre), Vec3(0.0), rolling);
    wheel.append(Mesh::cylinder(car.wheelRadius * 0.62, car.wheelWidth * 1.02, 16, car.trim), Vec3(0.0), rolling);
    wheel.append(Mesh::cylinder(car.wheelRadius * 0.16, car.wheelWidth * 1.1, 8, kRim), Vec3(0.0), rolling);
    for (int spoke = 0; spoke < 5; ++spoke) {
        const engine::Quat turn = engine::quatFromEuler({spoke * 72.0, 0.0, 0.0});
        wheel.append(Mesh::box({car.wheelWidth * 1.06, car.wheelRadius * 0.5, 0.07}, kRim),
                     turn * Vec3(0.0, car.wheelRadius * 0.3, 0.0), turn);
    }
    return wheel;
}

// Shows the boost's flames only while a boost acts, flickering; the flame object itself stays as
// the game sets it.
class BoostFlameLook : public engine::Behaviour {
public:
    void update() override {
        auto* flames = object().getComponent<engine::MeshRenderer>();
        if (!flames) return;
        flames->setEnabled(nos::NOS);
        if (!nos::NOS) return;
        flicker_ += engine::Time::unscaledDeltaTime() * 40.0;
        const double length = 0.85 + 0.3 * std::sin(flicker_) * std::sin(flicker_ * 0.37);
        object().transform().setLocalScale({1.0, 1.0, length});
    }

private:
    double flicker_ = 0.0;
};

// The boost flames behind the car; its first child is what boosts switch on and camera
// reverse switches off.
engine::Object* boostEffect(const game::CarModel& car, engine::Object* root) {
    engine::Object* boost = engine::createObject("Boost", root);
    boost->transform().setLocalPosition({0.0, -car.bodySize.y * 0.2, -car.bodySize.z * 0.5});
    engine::Object* flame = engine::createObject("Flame", boost);
    Mesh flames;
    const engine::Quat backwards = engine::quatFromEuler({-90.0, 0.0, 0.0});  // a cone's tip along -Z
    for (const double side : {-1.0, 1.0}) {
        const Vec3 at{side * car.bodySize.x * 0.25, 0.0, -0.45};
        flames.append(Mesh::cone(0.16, 0.9, 10, kFlame), at, backwards);
        flames.append(Mesh::cone(0.08, 0.6, 8, kFlameCore), at + Vec3(0.0, 0.0, 0.05), backwards);
    }
    auto* renderer = flame->addComponent<engine::MeshRenderer>();
    renderer->mesh = std::make_shared<const Mesh>(std::move(flames));
    renderer->setEnabled(false);
    flame->addComponent<BoostFlameLook>();
    flame->setActive(false);
    return boost;
}

// Expects the mounts in the order front left, front right, rear left, rear right; another order
// would swap wheels in the physics.
physics::VehicleSettings vehicleSettings(const game::CarModel& car, const std::array<engine::Vec3, 4>& mounts) {
    physics::VehicleSettings settings;
    settings.frontLeft = mounts[0];
    settings.frontRight = mounts[1];
    settings.rearLeft = mounts[2];
    settings.rearRight = mounts[3];
    settings.wheelRadius = car.wheelRadius;
    settings.engineForce = car.handling.engineForce;
    settings.brakeForce = car.handling.brakeForce;
    settings.topSpeed = car.handling.topSpeed;
    settings.steerAngle = car.handling.steerAngle;
    settings.grip = car.handling.grip;
    return settings;
}
}  // namespace

engine::Object* buildCar(int model, engine::Object* spawn) {
    const game::CarModel& car = game::carModel(model);
    engine::Object* root = engine::createObject("Car" + std::to_string(model));
    root->setTag("Player");
    root->transform().setPosition(spawn->transform().position());
    root->transform().setRotation(spawn->transform().rotation());

    engine::Object* body = engine::createObject("Body", root);
    auto* paint = body->addComponent<engine::MeshRenderer>();
    paint->mesh = std::make_shared<const engine::Mesh>(bodyMesh(model, car));
    paint->gloss = kPaintGloss;

    const auto wheel = std::make_shared<const engine::Mesh>(wheelMesh(car));
    const double x = car.bodySize.x * 0.5 - car.wheelWidth * 0.35;
    const double y = -car.bodySize.y * 0.5 + kMountAboveBottom;
    const double z = car.bodySize.z * 0.32;
    const std::array<engine::Vec3, 4> mounts{{{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}}};
    const std::array<const char*, 4> names{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

    root->addComponent<physics::Rigidbody>()->setMass(car.handling.mass);
    // The body's collider sits on a child, as boost pickups look for the car through a collider's
    // parent; it carries the car's tag too, as volumes check the tag of what enters them.
    engine::Object* hull = engine::createObject("Collider", root);
    hull->setTag("Player");
    hull->addComponent<physics::BoxCollider>()->size = car.bodySize;
    auto* vehicle = root->addComponent<physics::VehicleController>();
    vehicle->settings = vehicleSettings(car, mounts);
    vehicle->canControl = false;  // the garage shows it; game_start hands it to the player
    vehicle->boostEffect = boostEffect(car, root);
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        engine::Object* object = engine::createObject(names[i], root);
        object->transform().setLocalPosition(mounts[i]);
        object->addComponent<engine::MeshRenderer>()->mesh = wheel;
        vehicle->wheelModels[i] = object;
    }

    auto* engineNote = root->addComponent<engine::AudioSource>();
    engineNote->sound = game::sounds::engineNote(model);
    engineNote->loop = true;
    engineNote->spatial = true;
    engineNote->playOnEnable = true;
    auto* tyres = root->addComponent<engine::AudioSource>();
    tyres->sound = std::string(game::sounds::kSqueal);
    tyres->loop = true;
    tyres->spatial = true;
    auto* sounds = root->addComponent<game::CarSounds>();
    sounds->engineNote = engineNote;
    sounds->tyres = tyres;

    root->addComponent<CarEffects>();
    root->addComponent<SpeedLines>();
    root->addComponent<Player_Panels>()->spawn_pos = spawn;
    root->setActive(false);
    return root;
}

}  // namespace scenes
