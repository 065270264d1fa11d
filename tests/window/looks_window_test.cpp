// How the game looks in the window: the garage's five cars each with a shape of its own and their
// card of name and stat bars, checked by the pixels of screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/car_models.h"
#include "game/progress.h"
#include "scenes/build_list.h"
#include "tests/window/window_test.h"

namespace {

using window_testing::Rgb;

constexpr int kGameplayScene = 5;
// Where the garage shows its car, in window pixels from the top-left.
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box kShowroom{380, 180, 900, 520};

class LooksWindowTest : public window_testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::Files::configure({.assetFolder = STUNT_ASSET_FOLDER, .dataFolder = dataFolder()});
        scenes::addBuildList();
    }

    void openGarage(int level) {
        engine::Prefs::setInt(game::keys::kLevelNumber, level);
        runtime().start(kGameplayScene);
        stepFrames(3);
    }
};

// Which pixels of the showroom's middle differ from the empty showroom's: the car's outline.
std::vector<bool> outline(const engine::Texture& shot, const engine::Texture& empty) {
    std::vector<bool> mask;
    for (int y = kShowroom.y0; y < kShowroom.y1; ++y)
        for (int x = kShowroom.x0; x < kShowroom.x1; ++x) {
            const std::uint8_t *a = shot.pixel(x, y), *b = empty.pixel(x, y);
            mask.push_back(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60);
        }
    return mask;
}

TEST_F(LooksWindowTest, EachCarOfTheGarageHasItsOwnShapeAndItsCard) {
    openGarage(0);
    std::vector<engine::Texture> shots;
    for (int model = 0; model < game::kCarModelCount; ++model) {
        if (model > 0) {
            ASSERT_TRUE(engine::Ui::press("NextModleBtn"));
        }
        stepFrames(40);
        shots.push_back(screenshot("garage_car" + std::to_string(model)));
    }
    engine::findObject("Car4")->setActive(false);
    const engine::Texture empty = screenshot("garage_empty");

    std::vector<std::vector<bool>> outlines;
    for (const engine::Texture& shot : shots) outlines.push_back(outline(shot, empty));
    for (int a = 0; a < game::kCarModelCount; ++a) {
        const auto area = std::count(outlines[std::size_t(a)].begin(), outlines[std::size_t(a)].end(), true);
        EXPECT_GT(area, 20000) << "car " << a << " stands in the showroom";
        for (int b = a + 1; b < game::kCarModelCount; ++b) {
            long both = 0, either = 0;
            for (std::size_t i = 0; i < outlines[0].size(); ++i) {
                both += outlines[std::size_t(a)][i] && outlines[std::size_t(b)][i];
                either += outlines[std::size_t(a)][i] || outlines[std::size_t(b)][i];
            }
            EXPECT_LT(double(both) / double(either), 0.85) << "cars " << a << " and " << b << " share an outline";
        }
    }
    // The card: the first car's speed bar is the shortest, the last car's the longest.
    const auto barLength = [this](const engine::Texture& shot) {
        return count(shot, 1000, 92, 1240, 108, [](Rgb c) { return c.r > 200 && c.g > 100 && c.b < 70; }) / 16;
    };
    EXPECT_NEAR(barLength(shots[0]), 60, 6);
    EXPECT_NEAR(barLength(shots[4]), 200, 6);
}

}  // namespace
