#include "scenes/car_builder.h"

#include <array>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/mesh.h"
#include "game/car_sounds.h"
#include "game/sounds.h"
#include "game/car_models.h"
#include "game/player_panels.h"
#include "physics/collider.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"

namespace scenes {

namespace {
constexpr engine::Color kTyre{0.06f, 0.06f, 0.07f, 1.0f};
constexpr engine::Color kLights{1.0f, 0.95f, 0.70f, 1.0f};
constexpr engine::Color kFlame{1.0f, 0.45f, 0.05f, 1.0f};
// Springs hang from just above the bottom of the body.
constexpr double kMountAboveBottom = 0.1;

engine::Mesh bodyMesh(const game::CarModel& car) {
    const engine::Vec3 body = car.bodySize;
    engine::Mesh mesh = engine::Mesh::box(body, car.body);
    mesh.append(engine::Mesh::box(car.cabinSize, car.cabin),
                {0.0, (body.y + car.cabinSize.y) * 0.5, car.cabinOffset});
    const engine::Vec3 bumper{body.x * 1.02, body.y * 0.35, 0.18};
    mesh.append(engine::Mesh::box(bumper, car.trim), {0.0, -body.y * 0.25, body.z * 0.5});
    mesh.append(engine::Mesh::box(bumper, car.trim), {0.0, -body.y * 0.25, -body.z * 0.5});
    for (const double side : {-1.0, 1.0})
        mesh.append(engine::Mesh::box({0.35, 0.12, 0.05}, kLights), {side * body.x * 0.33, body.y * 0.1, body.z * 0.5 + 0.02});
    if (car.spoiler) {
        mesh.append(engine::Mesh::box({body.x * 0.9, 0.06, 0.35}, car.trim), {0.0, body.y * 0.5 + 0.32, -body.z * 0.45});
        for (const double side : {-1.0, 1.0})
            mesh.append(engine::Mesh::box({0.06, 0.3, 0.12}, car.trim), {side * body.x * 0.35, body.y * 0.5 + 0.15, -body.z * 0.45});
    }
    return mesh;
}

engine::Mesh wheelMesh(const game::CarModel& car) {
    // A cylinder stands along Y; turned a quarter about Z it rolls about X.
    const engine::Quat rolling = engine::quatFromEuler({0.0, 0.0, 90.0});
    engine::Mesh tyre;
    tyre.append(engine::Mesh::cylinder(car.wheelRadius, car.wheelWidth, 20, kTyre), engine::Vec3(0.0), rolling);
    tyre.append(engine::Mesh::cylinder(car.wheelRadius * 0.55, car.wheelWidth * 1.04, 12, car.trim), engine::Vec3(0.0), rolling);
    return tyre;
}

// The boost flames behind the car; its first child is what boosts switch on and camera
// reverse switches off.
engine::Object* boostEffect(const game::CarModel& car, engine::Object* root) {
    engine::Object* boost = engine::createObject("Boost", root);
    engine::Object* flame = engine::createObject("Flame", boost);
    engine::Mesh flames;
    for (const double side : {-1.0, 1.0})
        flames.append(engine::Mesh::box({0.22, 0.22, 0.7}, kFlame), {side * car.bodySize.x * 0.25, -car.bodySize.y * 0.2,
                                                                    -car.bodySize.z * 0.5 - 0.4});
    flame->addComponent<engine::MeshRenderer>()->mesh = std::make_shared<const engine::Mesh>(std::move(flames));
    flame->setActive(false);
    return boost;
}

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
    body->addComponent<engine::MeshRenderer>()->mesh = std::make_shared<const engine::Mesh>(bodyMesh(car));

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

    root->addComponent<Player_Panels>()->spawn_pos = spawn;
    root->setActive(false);
    return root;
}

}  // namespace scenes
