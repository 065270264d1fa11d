// PhysicsTest: a fresh launch with one empty scene loaded, and small builders for the bodies,
// colliders and listeners the physics tests put in it.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "physics/collider.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"
#include "tests/support/headless_test.h"

namespace physics_testing {

// Writes every trigger and collision event its object hears, as "<event> <other's name>".
class Recorder : public engine::Behaviour {
public:
    std::vector<std::string> heard;
    void onTriggerEnter(engine::Object& other) override { heard.push_back("enter " + other.name()); }
    void onTriggerExit(engine::Object& other) override { heard.push_back("exit " + other.name()); }
    void onCollisionEnter(engine::Object& other) override { heard.push_back("collide " + other.name()); }
};

class PhysicsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::addToBuild(0, "Physics", [](engine::Scene&) {});
        runtime().start(0);
    }

    // A box collider of `size` at `position`; static unless `mass` is given.
    static engine::Object* box(const std::string& name, engine::Vec3 position, engine::Vec3 size, double mass = 0.0) {
        engine::Object* object = engine::createObject(name);
        object->transform().setPosition(position);
        object->addComponent<physics::BoxCollider>()->size = size;
        if (mass > 0.0) object->addComponent<physics::Rigidbody>()->setMass(mass);
        return object;
    }

    // A static trigger box.
    static engine::Object* trigger(const std::string& name, engine::Vec3 position, engine::Vec3 size) {
        engine::Object* object = box(name, position, size);
        object->getComponent<physics::BoxCollider>()->setTrigger(true);
        return object;
    }

    static engine::Object* ground() { return box("Ground", {0, -0.5, 0}, {200, 1, 200}); }

    // A flat track of two triangles at y = 0, as a static triangle mesh.
    static engine::Object* track(double size = 2000.0) {
        engine::Object* object = engine::createObject("Track");
        object->addComponent<physics::MeshCollider>()->mesh =
            std::make_shared<const engine::Mesh>(engine::Mesh::plane({size, size}));
        return object;
    }

    // A car of 1200 kg with a chassis box on a child object, standing on its wheels when dropped
    // at `position` onto the ground.
    static physics::VehicleController* makeCar(engine::Vec3 position) {
        engine::Object* car = engine::createObject("Car");
        car->setTag("Player");
        car->transform().setPosition(position);
        engine::Object* chassis = engine::createObject("Chassis", car);
        chassis->setTag("Player");
        chassis->transform().setLocalPosition({0, 0.4, 0});
        chassis->addComponent<physics::BoxCollider>()->size = {1.8, 0.7, 4.2};
        car->addComponent<physics::Rigidbody>()->setMass(1200);
        return car->addComponent<physics::VehicleController>();
    }
};

}  // namespace physics_testing
