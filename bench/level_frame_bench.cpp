// One gameplay frame of the largest level against a raw Bullet step of the same world.
//
// gameplayFrame: the gameplay scene of level 12 (level object 14, the longest road, over 6 km),
// car model 0 confirmed in the garage and driven by the autopilot; one headless frame of exactly
// one 0.02 s physics step: the vehicle, the world step and its events, and every behaviour of the
// scene (gameplay controller, autopilot, cameras, UI). rawBulletStep: in the same run, the same
// world (every static collider of the level -- its road mesh and trigger boxes -- and model 0's
// body, mass and raycast wheels) built in plain Bullet as the physics layer sets up its world, and
// stepped with the same sub-steps at full throttle. Each iteration builds a fresh world (not
// timed) and drives the first 5 seconds of the level, which both cars spend on its first straight.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/fresh_runs.h"
#include "bench/ratios.h"
#include "bench/raw_bullet_world.h"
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
        runtime_ =
            std::make_unique<engine::Runtime>(engine::RuntimeSettings{}, std::make_unique<engine::VirtualClock>(kStep));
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
    bench::timeFreshRuns(
        state, kSteps, "frame", [] { return std::make_unique<GameplayRun>(); }, [](GameplayRun& run) { run.frame(); });
}

// What the raw world copies from the gameplay scene: every static collider in world space (the
// road's triangles, the level's trigger boxes and any solid ones) and the car's body, mass and
// wheels.
struct StaticBox {
    engine::Vec3 halfExtents;
    engine::Vec3 position;
    engine::Quat rotation;
    bool trigger = false;
};

struct WorldData {
    std::vector<engine::Vec3> triangles;  // three corners each, of every static mesh
    std::vector<StaticBox> boxes;
    int colliders = 0;  // the scene's colliders switched on, the car's included
    engine::Vec3 carPosition;
    engine::Quat carRotation;
    engine::Vec3 carSize;
    double carMass = 0;
    physics::VehicleSettings vehicle;
};

WorldData worldOfTheGameplayScene() {
    GameplayRun run;
    WorldData data;
    const engine::Object* car = engine::findObject("Car0");
    for (physics::Collider* collider : engine::findComponents<physics::Collider>()) {
        if (!collider->isActiveAndEnabled()) continue;
        ++data.colliders;
        if (collider->attachedRigidbody()) continue;  // the car's, built below
        const engine::Transform& t = collider->transform();
        const physics::ShapeDescription shape = collider->shape();
        if (shape.kind == physics::ShapeDescription::Kind::TriangleMesh) {
            for (const std::uint32_t index : shape.mesh->indices)
                data.triangles.push_back(t.transformPoint(shape.mesh->positions[index]));
        } else if (shape.kind == physics::ShapeDescription::Kind::Box) {
            data.boxes.push_back({shape.size * glm::abs(t.lossyScale()) * 0.5, t.transformPoint(collider->center),
                                  t.rotation(), collider->isTrigger()});
        } else {
            std::fprintf(stderr, "level_frame_bench: a static collider of another shape on %s is left out\n",
                         collider->object().name().c_str());
        }
    }
    data.carPosition = car->transform().position();
    data.carRotation = car->transform().rotation();
    // The body's box sits on a child at the car's origin.
    data.carSize = car->findChild("Collider")->getComponent<physics::BoxCollider>()->size;
    data.carMass = car->getComponent<physics::Rigidbody>()->mass();
    data.vehicle = car->getComponent<physics::VehicleController>()->settings;
    return data;
}

std::unique_ptr<bench::RawBulletWorld> rawLevel(const WorldData& data) {
    auto world = std::make_unique<bench::RawBulletWorld>(physics::Physics::settings());
    world->addStatic(world->triangleMesh(data.triangles), bench::RawBulletWorld::at({}));
    for (const StaticBox& box : data.boxes)
        world->addStatic(world->box(box.halfExtents), bench::RawBulletWorld::at(box.position, box.rotation),
                         box.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    world->addCar(world->box(data.carSize * 0.5), data.carMass,
                  bench::RawBulletWorld::at(data.carPosition, data.carRotation), data.vehicle);
    return world;
}

void rawBulletStep(benchmark::State& state) {
    const WorldData data = worldOfTheGameplayScene();
    state.counters["triangles"] = double(data.triangles.size() / 3);
    state.counters["boxes"] = double(data.boxes.size());
    state.counters["colliders"] = double(data.colliders);
    bench::timeFreshRuns(
        state, kSteps, "frame", [&data] { return rawLevel(data); },
        [](bench::RawBulletWorld& world) { world.step(kStep, physics::Physics::settings().substeps); });
}

BENCHMARK(rawBulletStep)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(gameplayFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
const bool kCompared = bench::compare("gameplayFrame", "rawBulletStep");

}  // namespace
