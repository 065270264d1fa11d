// The autopilot drives every level: car model 0, standing where the gameplay scene puts it and
// steered only through the input axes, comes to within 5 m of the end point the level set-up
// gives, without falling to the level's boundary.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/autopilot.h"
#include "game/level_setup.h"
#include "game/track.h"
#include "game/track_lines.h"
#include "physics/vehicle.h"
#include "scenes/car_builder.h"
#include "scenes/gameplay_scene.h"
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

    // The level's object switched on and car model 0 at the start, its controls handed over.
    void buildLevelScene(int level) {
        engine::Prefs::setInt("level_number", level);
        engine::SceneManager::addToBuild(0, "Drive", [this, level](engine::Scene&) {
            scenes::buildLevel(game::levelSetup(level)->levelObject, engine::createObject("Levels"))->setActive(true);
            engine::Object* start = engine::createObject("Start");
            start->transform().setPosition(scenes::kStartPosition);
            start->transform().setEulerAngles({0.0, scenes::kStartYaw, 0.0});
            car_ = scenes::buildCar(0, start);
            car_->setActive(true);
            car_->getComponent<physics::VehicleController>()->canControl = true;
        });
        runtime().start(0);
    }

    engine::Object* car_ = nullptr;
};

TEST_P(AutopilotTest, BringsTheCarToTheEndPoint) {
    const int level = GetParam();
    const game::LevelSetup& setup = *game::levelSetup(level);
    const double boundary = setup.boundaryY.value_or(game::kBoundaryHeight);
    buildLevelScene(level);
    stepFrames(2);
    game::Autopilot::engage(true);
    double closest = 1e9;
    stepUntil(
        [&] {
            closest = std::min(closest, glm::distance(car_->transform().position(), setup.endPoint));
            return closest < 5.0 || car_->transform().position().y < boundary;
        },
        400.0);
    const auto line = game::TrackLines::of(setup.levelObject);
    std::printf("level %d: %.0f m of road from %.1f to %.1f m high; %.1f m from the end point after %.1f s\n", level,
                line->length(), line->lowest(), line->highest(), closest, engine::Time::realtimeSinceStartup());
    EXPECT_LT(closest, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotTest, ::testing::Range(0, game::kLevelCount),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
