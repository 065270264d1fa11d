// One physics step of a level-like world: a car driving over a static track mesh of 20,000
// triangles, through 20 trigger volumes, among 50 loose crates. Stepped through the engine (a
// headless frame of exactly one 0.02 s physics step, with the physics layer's vehicles, world
// step and events) and, in the same run, the same world built and stepped in raw Bullet with the
// same sub-steps. Each iteration builds a fresh world (not timed) and drives it for 5 seconds.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>
#include <memory>
#include <vector>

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
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeSettings{},
                                                         std::make_unique<engine::VirtualClock>(kStep));
        engine::SceneManager::addToBuild(0, "Level", [](engine::Scene&) { buildLevel(); });
        runtime->start(0);
        engine::Input::setAxis("Vertical", 1.0);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) runtime->step();
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["step"] = benchmark::Counter(double(state.iterations()) * kSteps,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same world in plain Bullet.
class RawLevel {
public:
    RawLevel() : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0, -9.81, 0));
        const engine::Mesh mesh = trackMesh();
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            auto at = [&](std::size_t k) {
                const engine::Vec3 p = mesh.positions[mesh.indices[i + k]];
                return btVector3(p.x, p.y, p.z);
            };
            triangles_.addTriangle(at(0), at(1), at(2), false);
        }
        shapes_.push_back(std::make_unique<btBvhTriangleMeshShape>(&triangles_, true));
        addStatic(shapes_.back().get(), btVector3(0, 0, 0), 0);

        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(6, 2, 1)));
        for (int i = 0; i < kTriggers; ++i) {
            const engine::Vec3 p = triggerAt(i);
            addStatic(shapes_[1].get(), btVector3(p.x, p.y, p.z), btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.5, 0.5, 0.5)));
        for (int i = 0; i < kCrates; ++i) {
            const engine::Vec3 p = crateAt(i);
            addDynamic(shapes_[2].get(), 20, btVector3(p.x, p.y, p.z));
        }

        auto chassis = std::make_unique<btCompoundShape>();
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.9, 0.35, 2.1)));
        chassis->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4, 0)), shapes_.back().get());
        btRigidBody* car = addDynamic(chassis.get(), 1200, btVector3(kCarStart.x, kCarStart.y, kCarStart.z));
        shapes_.push_back(std::move(chassis));
        car->setActivationState(DISABLE_DEACTIVATION);

        const physics::VehicleSettings s;
        tuning_.m_suspensionStiffness = s.suspensionStiffness;
        tuning_.m_suspensionCompression = s.suspensionCompressionDamping;
        tuning_.m_suspensionDamping = s.suspensionReboundDamping;
        tuning_.m_maxSuspensionTravelCm = s.suspensionTravel * 100;
        tuning_.m_frictionSlip = s.grip;
        tuning_.m_maxSuspensionForce = s.maxSuspensionForce;
        raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, car, raycaster_.get());
        vehicle_->setCoordinateSystem(0, 1, 2);
        const engine::Vec3 mounts[4] = {s.frontLeft, s.frontRight, s.rearLeft, s.rearRight};
        for (int i = 0; i < 4; ++i)
            vehicle_->addWheel(btVector3(mounts[i].x, mounts[i].y, mounts[i].z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                               s.suspensionRestLength, s.wheelRadius, tuning_, i < 2);
        world_.addAction(vehicle_.get());
        engineForce_ = s.engineForce / 2;
    }

    ~RawLevel() {
        world_.removeAction(vehicle_.get());
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }

    void step() {
        vehicle_->applyEngineForce(engineForce_, 2);
        vehicle_->applyEngineForce(engineForce_, 3);
        const int substeps = physics::PhysicsSettings{}.substeps;
        for (int i = 0; i < substeps; ++i) world_.stepSimulation(kStep / substeps, 0, kStep / substeps);
    }

private:
    void addStatic(btCollisionShape* shape, btVector3 at, int flags) {
        auto body = std::make_unique<btRigidBody>(0.0, nullptr, shape);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setCollisionFlags(body->getCollisionFlags() | flags);
        world_.addRigidBody(body.get());
        bodies_.push_back(std::move(body));
    }
    btRigidBody* addDynamic(btCollisionShape* shape, double mass, btVector3 at) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world_.addRigidBody(body.get());
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btTriangleMesh triangles_{true, false};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    double engineForce_ = 0;
};

void rawBulletStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<RawLevel>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) level->step();
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["step"] = benchmark::Counter(double(state.iterations()) * kSteps,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(rawBulletStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(engineStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
