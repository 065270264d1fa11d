// How the game looks in the window: the garage's five cars each with a shape of its own and their
// card of name and stat bars, the sea to the horizon, checked by the pixels of screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/lighting.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/car_models.h"
#include "game/level_setup.h"
#include "game/progress.h"
#include "game/smooth_camera_orbit1.h"
#include "game/track_lines.h"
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
// A view pitched this far down (degrees, 60 degrees high) sees the horizon on this row.
constexpr double kPitch = 12.0;
constexpr int kHorizonRow = 228;

class LooksWindowTest : public window_testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::Files::configure({.assetFolder = STUNT_ASSET_FOLDER, .dataFolder = dataFolder()});
        scenes::addBuildList();
    }

    // The gameplay scene's garage at the start of `level`.
    void openGarage(int level) {
        engine::Prefs::setInt(game::keys::kLevelNumber, level);
        if (started_) {
            engine::SceneManager::load(kGameplayScene);
        } else {
            runtime().start(kGameplayScene);
            started_ = true;
        }
        stepFrames(3);
    }

private:
    bool started_ = false;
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

// The sea from a chase camera's place over the highest and the lowest road of the high and the
// descending levels: below the horizon line there is sea or the haze over it, never the sky's
// blue, and the sea itself shows.
TEST_F(LooksWindowTest, TheSeaReachesTheHorizonFromTheHighestAndTheLowestRoad) {
    for (const int level : {6, 10, 12, 14}) {
        SCOPED_TRACE("level " + std::to_string(level));
        openGarage(level);
        const auto line = game::TrackLines::of(game::levelSetup(level)->levelObject);
        ASSERT_TRUE(line);
        const auto& points = line->points();
        const auto [low, high] = std::minmax_element(
            points.begin(), points.end(), [](const auto& a, const auto& b) { return a.position.y < b.position.y; });
        engine::Object* eye = engine::findObject("CarsCam");
        ASSERT_TRUE(eye);
        eye->getComponent<SmoothCameraOrbit1>()->setEnabled(false);
        engine::findObject("CarSelectionPanel")->setActive(false);
        for (const game::LinePoint* at : {&*high, &*low}) {
            const engine::Vec3 back = -game::headingVector(at->yaw) * 14.0;
            eye->transform().setPosition(at->position + back + engine::Vec3(0.0, 6.0, 0.0));
            eye->transform().setEulerAngles({kPitch, at->yaw, 0.0});
            const engine::Texture shot =
                screenshot("sea_level" + std::to_string(level) + (at == &*high ? "_highest" : "_lowest"));
            const engine::Color haze = engine::Lighting::current().fogColor;
            const int hazeBlue = int((haze.b - haze.r) * 255);
            // Beside the road, from just under the horizon to the bottom of the view.
            const auto skyBelow = [&](Rgb c) { return c.b - c.r > hazeBlue + 20 && c.b > 228; };
            const int belowHorizon = kHorizonRow + 12;
            EXPECT_EQ(
                count(shot, 0, belowHorizon, 160, 600, skyBelow) + count(shot, 1120, belowHorizon, 1280, 600, skyBelow),
                0);
            const auto sea = [](Rgb c) { return c.b > c.r + 50 && c.b < 200; };
            EXPECT_GT(count(shot, 0, belowHorizon, 1280, 720, sea), 20000) << "the sea shows";
            EXPECT_GT(count(shot, 0, 0, 1280, kHorizonRow - 12, [](Rgb c) { return c.b > c.r + 40; }), 100000)
                << "the sky above the horizon";
        }
    }
}

}  // namespace
