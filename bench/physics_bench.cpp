// One physics step of a level-like world: a car driving over a static track mesh of 20,000
// triangles, through 20 trigger volumes, among 50 loose crates. Stepped through the engine (a
// headless frame of exactly one 0.02 s physics step, with the physics layer's vehicles, world
// step and events) and, in the same run, the same world built and stepped in raw Bullet with the
// same sub-steps. Each iteration builds a fresh world (not timed) and drives it for 5 seconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/fresh_runs.h"
#include "bench/ratios.h"
#include "bench/raw_bullet_world.h"
#include "engine/input.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"

namespace {

constexpr int kSteps = 250;  // 5 s of driving per iteration
constexpr double kStep = 0.02;
constexpr int kCells = 100;  // 100 x 100 cells of two triangles: 20,000 triangles
constexpr double kCell = 4.0;
constexpr int kTriggers = 20;
constexpr int kCrates = 50;

// A gently rolling square of track, 400 m across, centred on the origin.
engine::Mesh trackMesh() {
    engine::Mesh mesh;
    const double half = kCells * kCell / 2;
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            const double px = x * kCell - half, pz = z * kCell - half;
            mesh.positions.push_back({px, 0.3 * std::sin(px * 0.05) * std::cos(pz * 0.07), pz});
            mesh.normals.push_back({0, 1, 0});
            mesh.colors.push_back({});
        }
    }
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            const auto a = std::uint32_t(z * (kCells + 1) + x), b = a + 1, c = a + kCells + 1, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    mesh.recalculateBounds();
    return mesh;
}

engine::Vec3 triggerAt(int i) { return {0.0, 1.0, -150.0 + 12.0 * i}; }
engine::Vec3 crateAt(int i) { return {-12.0 + 3.0 * (i % 10), 2.0 + (i / 10), -120.0 + 8.0 * (i / 10)}; }
const engine::Vec3 kCarStart{0.0, 1.2, -180.0};

void buildLevel() {
    engine::Object* track = engine::createObject("Track");
    track->addComponent<physics::MeshCollider>()->mesh = std::make_shared<const engine::Mesh>(trackMesh());
    for (int i = 0; i < kTriggers; ++i) {
        engine::Object* volume = engine::createObject("Stunt");
        volume->transform().setPosition(triggerAt(i));
        auto* box = volume->addComponent<physics::BoxCollider>();
        box->size = {12, 4, 2};
        box->setTrigger(true);
    }
    for (int i = 0; i < kCrates; ++i) {
        engine::Object* crate = engine::createObject("Crate");
        crate->transform().setPosition(crateAt(i));
        crate->addComponent<physics::BoxCollider>();
        crate->addComponent<physics::Rigidbody>()->setMass(20);
    }
    engine::Object* car = engine::createObject("Car");
    car->transform().setPosition(kCarStart);
    engine::Object* chassis = engine::createObject("Chassis", car);
    chassis->transform().setLocalPosition({0, 0.4, 0});
    chassis->addComponent<physics::BoxCollider>()->size = {1.8, 0.7, 4.2};
    car->addComponent<physics::Rigidbody>()->setMass(1200);
    car->addComponent<physics::VehicleController>();
}

void engineStep(benchmark::State& state) {
    bench::timeFreshRuns(
        state, kSteps, "step",
        [] {
            auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeSettings{},
                                                             std::make_unique<engine::VirtualClock>(kStep));
            engine::SceneManager::addToBuild(0, "Level", [](engine::Scene&) { buildLevel(); });
            runtime->start(0);
            engine::Input::setAxis("Vertical", 1.0);
            return runtime;
        },
        [](engine::Runtime& runtime) { runtime.step(); });
}

// The same world in plain Bullet.
std::unique_ptr<bench::RawBulletWorld> rawLevel() {
    auto world = std::make_unique<bench::RawBulletWorld>(physics::PhysicsSettings{});
    const engine::Mesh mesh = trackMesh();
    std::vector<engine::Vec3> corners;
    for (const std::uint32_t index : mesh.indices) corners.push_back(mesh.positions[index]);
    world->addStatic(world->triangleMesh(corners), bench::RawBulletWorld::at({}));
    btCollisionShape* volume = world->box({6, 2, 1});
    for (int i = 0; i < kTriggers; ++i)
        world->addStatic(volume, bench::RawBulletWorld::at(triggerAt(i)), btCollisionObject::CF_NO_CONTACT_RESPONSE);
    btCollisionShape* crate = world->box({0.5, 0.5, 0.5});
    for (int i = 0; i < kCrates; ++i) world->addDynamic(crate, 20, bench::RawBulletWorld::at(crateAt(i)));
    auto chassis = std::make_unique<btCompoundShape>();
    chassis->addChildShape(bench::RawBulletWorld::at({0, 0.4, 0}), world->box({0.9, 0.35, 2.1}));
    world->addCar(world->own(std::move(chassis)), 1200, bench::RawBulletWorld::at(kCarStart),
                  physics::VehicleSettings{});
    return world;
}

void rawBulletStep(benchmark::State& state) {
    bench::timeFreshRuns(state, kSteps, "step", rawLevel,
                         [](bench::RawBulletWorld& world) { world.step(kStep, physics::PhysicsSettings{}.substeps); });
}

BENCHMARK(rawBulletStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(engineStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
const bool kCompared = bench::compare("engineStep", "rawBulletStep");

}  // namespace
