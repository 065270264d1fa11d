// One gameplay frame of the largest level against a raw Bullet step of the same world.
//
// gameplayFrame: the gameplay scene of level 12 (level object 14, the longest road, over 6 km),
// car model 0 confirmed in the garage and driven by the autopilot; one headless frame of exactly
// one 0.02 s physics step: the vehicle, the world step and its events, and every behaviour of the
// scene (gameplay controller, autopilot, cameras, UI). rawBulletStep: in the same run, the same
// world (that level's road mesh and model 0's body, mass and raycast wheels) built in plain Bullet
// and stepped with the same sub-steps at full throttle. Each iteration builds a fresh world (not
// timed) and drives the first 5 seconds of the level, which both cars spend on its first straight.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/autopilot.h"
#include "game/level_setup.h"
#include "game/progress.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"
#include "scenes/build_list.h"

namespace {

constexpr int kLevel = 12;
constexpr int kGameplayScene = 5;
constexpr int kSteps = 250;  // 5 s of driving per iteration
constexpr double kStep = 0.02;

// A fresh run of the game with level 12 picked and the tip already seen, in a scratch data folder.
class GameplayRun {
public:
    GameplayRun() {
        folder_ = std::filesystem::temp_directory_path() / ("level_frame_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeSettings{},
                                                     std::make_unique<engine::VirtualClock>(kStep));
        engine::Files::configure({.assetFolder = STUNT_ASSET_SOURCES, .dataFolder = folder_});
        (void)engine::Prefs::open(folder_ / engine::kPrefsFileName);
        engine::Prefs::setInt(game::keys::kLevelNumber, kLevel);
        engine::Prefs::setInt(game::keys::kModel, 0);
        engine::Prefs::setInt(game::keys::kTip, 1);
        scenes::addBuildList();
        runtime_->start(kGameplayScene);
        runtime_->step();
        engine::Ui::press("ModleSelctionBtn");
        game::Autopilot::engage(true);
        runtime_->step();
    }
    ~GameplayRun() {
        runtime_.reset();
        engine::Prefs::close();
        std::filesystem::remove_all(folder_);
    }
    void frame() { runtime_->step(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Runtime> runtime_;
};

void gameplayFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<GameplayRun>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) run->frame();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["frame"] = benchmark::Counter(double(state.iterations()) * kSteps,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What the raw world copies from the gameplay scene: the road's triangles in world space and
// the car's body, mass and wheels.
struct WorldData {
    std::vector<engine::Vec3> triangles;  // three corners each
    engine::Vec3 carPosition;
    engine::Quat carRotation;
    engine::Vec3 carSize;
    double carMass = 0;
    physics::VehicleSettings vehicle;
};

WorldData worldOfTheGameplayScene() {
    GameplayRun run;
    WorldData data;
    const std::string roadPath = "Level" + std::to_string(game::levelSetup(kLevel)->levelObject) + "/Road";
    const engine::Object* road = engine::findObject("Levels")->findChild(roadPath);
    const engine::Mesh& mesh = *road->getComponent<physics::MeshCollider>()->mesh;
    for (const std::uint32_t index : mesh.indices)
        data.triangles.push_back(road->transform().transformPoint(mesh.positions[index]));
    const engine::Object* car = engine::findObject("Car0");
    data.carPosition = car->transform().position();
    data.carRotation = car->transform().rotation();
    data.carSize = car->getComponent<physics::BoxCollider>()->size;
    data.carMass = car->getComponent<physics::Rigidbody>()->mass();
    data.vehicle = car->getComponent<physics::VehicleController>()->settings;
    return data;
}

class RawLevel {
public:
    explicit RawLevel(const WorldData& data)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        const engine::Vec3 g = physics::Physics::settings().gravity;
        world_.setGravity(btVector3(g.x, g.y, g.z));
        for (std::size_t i = 0; i < data.triangles.size(); i += 3)
            triangles_.addTriangle(vector(data.triangles[i]), vector(data.triangles[i + 1]),
                                   vector(data.triangles[i + 2]), false);
        road_ = std::make_unique<btBvhTriangleMeshShape>(&triangles_, true);
        addBody(road_.get(), 0.0, btTransform::getIdentity());

        body_ = std::make_unique<btBoxShape>(vector(data.carSize * 0.5));
        const engine::Quat q = data.carRotation;
        btRigidBody* car = addBody(body_.get(), data.carMass,
                                   btTransform(btQuaternion(q.x, q.y, q.z, q.w), vector(data.carPosition)));
        car->setActivationState(DISABLE_DEACTIVATION);

        const physics::VehicleSettings& s = data.vehicle;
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
            vehicle_->addWheel(vector(mounts[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0), s.suspensionRestLength,
                               s.wheelRadius, tuning_, i < 2);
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
        const int substeps = physics::Physics::settings().substeps;
        for (int i = 0; i < substeps; ++i) world_.stepSimulation(kStep / substeps, 0, kStep / substeps);
    }

private:
    static btVector3 vector(engine::Vec3 v) { return btVector3(v.x, v.y, v.z); }

    btRigidBody* addBody(btCollisionShape* shape, double mass, const btTransform& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
        body->setWorldTransform(at);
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
    std::unique_ptr<btCollisionShape> road_;
    std::unique_ptr<btCollisionShape> body_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    double engineForce_ = 0;
};

void rawBulletStep(benchmark::State& state) {
    const WorldData data = worldOfTheGameplayScene();
    state.counters["triangles"] = double(data.triangles.size() / 3);
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<RawLevel>(data);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) level->step();
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["frame"] = benchmark::Counter(double(state.iterations()) * kSteps,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(rawBulletStep)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(gameplayFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
