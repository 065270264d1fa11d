// The autopilot drives every level: from the car's start to within 5 m of the level's end point,
// a car on the physics vehicle controller steered only through the input axes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/input.h"

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/autopilot.h"
#include "game/track.h"
#include "game/track_lines.h"
#include "physics/collider.h"
#include "physics/rigidbody.h"
#include "physics/vehicle.h"
#include "scenes/track_builder.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Vec3;

class AutopilotTest : public testing_support::HeadlessTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Files::configure({.assetFolder = STUNT_SOURCE_ASSETS, .dataFolder = dataFolder()});
    }

    // A level object switched on and a plain car standing where the gameplay scene puts it.
    void buildLevelScene(int level) {
        engine::Prefs::setInt("level_number", level);
        engine::SceneManager::addToBuild(0, "Drive", [this, level](engine::Scene&) {
            scenes::buildLevel(game::levelObjectOf(level), engine::createObject("Levels"))->setActive(true);
            car_ = engine::createObject("Car");
            car_->setTag("Player");
            car_->transform().setPosition({0.0, 0.5, 0.0});
            car_->transform().setEulerAngles({0.0, 90.0, 0.0});
            car_->addComponent<physics::Rigidbody>()->setMass(1200.0);
            car_->addComponent<physics::BoxCollider>()->size = {1.8, 0.7, 4.2};
            car_->addComponent<physics::VehicleController>();
        });
        runtime().start(0);
    }

    engine::Object* car_ = nullptr;
};

TEST_P(AutopilotTest, BringsTheCarToTheEndPoint) {
    const int level = GetParam();
    buildLevelScene(level);
    stepFrames(2);
    game::Autopilot::engage(true);
    const Vec3 end = game::TrackLines::of(game::levelObjectOf(level))->track().end.position;
    double closest = 1e9;
    const bool arrived = stepUntil(
        [&] {
            closest = std::min(closest, glm::distance(car_->transform().position(), end));
            if (std::getenv("TRACE_CAR") && engine::Time::frameCount() % 10 == 0) {
                const Vec3 p = car_->transform().position();
                const Vec3 e = car_->transform().eulerAngles();
                auto* v = car_->getComponent<physics::VehicleController>();
                std::printf("t %.2f p %.1f %.1f %.1f e %.0f %.0f %.0f v %.1f g %d%d%d%d in %.2f %.2f\n",
                            engine::Time::realtimeSinceStartup(), p.x, p.y, p.z, e.x, e.y, e.z, v->forwardSpeed(),
                            v->groundedFL, v->groundedFR, v->groundedRL, v->groundedRR,
                            engine::Input::axis("Horizontal"), engine::Input::axis("Vertical"));
            }
            return closest < 5.0 || car_->transform().position().y < game::kBoundaryHeight;
        },
        600.0);
    std::printf("level %d: %s after %.1f s, closest %.1f m, at (%.1f, %.1f, %.1f)\n", level,
                arrived && closest < 5.0 ? "arrived" : "stopped", engine::Time::realtimeSinceStartup(), closest,
                car_->transform().position().x, car_->transform().position().y, car_->transform().position().z);
    EXPECT_LT(closest, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotTest, ::testing::Values(0, 1, 2, 5),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
