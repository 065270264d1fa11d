#include "scenes/car_builder.h"

#include <array>
#include <memory>
#include <string>

#include "engine/mesh.h"
#include "game/car_models.h"
#include "game/player_panels.h"

namespace scenes {

namespace {
constexpr engine::Color kTyre{0.06f, 0.06f, 0.07f, 1.0f};
constexpr engine::Color kLights{1.0f, 0.95f, 0.70f, 1.0f};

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
    engine::Mesh tyre;
    tyre.append(engine::Mesh::cylinder(car.wheelRadius, car.wheelWidth, 20, kTyre), engine::Vec3(0.0),
                engine::quatFromEuler({0.0, 0.0, 90.0}));
    tyre.append(engine::Mesh::cylinder(car.wheelRadius * 0.55, car.wheelWidth * 1.04, 12, car.trim), engine::Vec3(0.0),
                engine::quatFromEuler({0.0, 0.0, 90.0}));
    return tyre;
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
    const double y = -car.bodySize.y * 0.5;
    const double z = car.bodySize.z * 0.32;
    const std::array<std::pair<const char*, engine::Vec3>, 4> wheels{{
        {"WheelFL", {-x, y, z}}, {"WheelFR", {x, y, z}}, {"WheelRL", {-x, y, -z}}, {"WheelRR", {x, y, -z}}}};
    for (const auto& [name, at] : wheels) {
        engine::Object* object = engine::createObject(name, root);
        object->transform().setLocalPosition(at);
        object->addComponent<engine::MeshRenderer>()->mesh = wheel;
    }

    root->addComponent<Player_Panels>()->spawn_pos = spawn;
    root->setActive(false);
    return root;
}

}  // namespace scenes
