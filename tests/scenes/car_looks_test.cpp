// The car's looks (scenes/car_effects.h, scenes/speed_lines.h) only show what the car does: a
// level driven through the gameplay scene gives the same trace, and leaves the car in the same
// place to the bit, with them switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/autopilot.h"
#include "scenes/build_list.h"
#include "scenes/car_effects.h"
#include "scenes/speed_lines.h"
#include "tests/support/headless_test.h"

namespace {

class CarLooksTest : public testing_support::HeadlessTest {
protected:
    struct Drive {
        std::vector<std::string> trace;
        engine::Vec3 end{0.0};
        std::size_t mostSpeedLines = 0, mostSmoke = 0;  // particles alive at once
    };

    // Level 0 by the autopilot for `frames` frames from a store as a returning player's.
    Drive drive(bool looks, int frames) {
        engine::Files::configure({.assetFolder = STUNT_SOURCE_ASSETS, .dataFolder = dataFolder()});
        engine::Prefs::deleteAll();
        engine::Prefs::setInt("level_number", 0);
        engine::Prefs::setInt("tip", 1);
        scenes::addBuildList();
        runtime().start(kGameplayScene);
        stepFrames(1);
        EXPECT_TRUE(engine::Ui::press("ModleSelctionBtn"));
        engine::Object* car = engine::findObject("Car0");
        if (!car) {
            ADD_FAILURE() << "no car";
            return {};
        }
        car->getComponent<scenes::CarEffects>()->setEnabled(looks);
        car->getComponent<scenes::SpeedLines>()->setEnabled(looks);
        game::Autopilot::engage(true);
        Drive drive;
        for (int frame = 0; frame < frames; ++frame) {
            stepFrames(1);
            drive.mostSpeedLines = std::max(drive.mostSpeedLines, alive("SpeedLines"));
            drive.mostSmoke = std::max(drive.mostSmoke, alive("TyreSmoke"));
        }
        drive.trace = traceLines();
        drive.end = car->transform().position();
        return drive;
    }

    static std::size_t alive(const char* pool) {
        const engine::Object* holder = engine::findObject(pool);
        const auto* particles = holder ? holder->getComponent<engine::Particles>() : nullptr;
        return particles ? particles->alive().size() : 0;
    }

    static constexpr int kGameplayScene = 5;
};

TEST_F(CarLooksTest, TheGameRunsTheSameWithAndWithoutTheCarsLooks) {
    constexpr int kFrames = 20 * 60;  // 20 s: the wheels spin at the start, then speed
    const Drive with = drive(true, kFrames);
    freshLaunch();
    const Drive without = drive(false, kFrames);
    EXPECT_GT(with.mostSmoke, 0u) << "the wheels spun at the start";
    EXPECT_GT(with.mostSpeedLines, 0u) << "the car went fast enough for speed lines";
    EXPECT_EQ(without.mostSmoke + without.mostSpeedLines, 0u);
    EXPECT_EQ(with.trace, without.trace);
    EXPECT_EQ(with.end, without.end);
}

}  // namespace
