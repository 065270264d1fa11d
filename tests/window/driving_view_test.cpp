// What a player sees on a drive, by the pixels of screenshots: the car under the chase camera
// fills about a fifth of the view's width; the driving panel shows the level's progress along the
// top and the speed under it, on backings; after a jump the callout reads the air time and the
// landing; the finish follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "game/autopilot.h"
#include "platform/sandbox/ad_screen.h"
#include "tests/window/window_test.h"
#include "window/device_overlays.h"

namespace {

using platform::sandbox::AdScreen;
using window_testing::Rgb;

bool carRed(Rgb c) { return c.r > 140 && c.g < 60 && c.b < 60; }
bool orange(Rgb c) { return c.r > 200 && c.g > 100 && c.g < 180 && c.b < 70; }
bool gold(Rgb c) { return c.r > 220 && c.g > 170 && c.b < 110; }
bool white(Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }

class DrivingViewTest : public window_testing::GameInWindowTest {
protected:
    void SetUp() override {
        GameInWindowTest::SetUp();
        engine::Prefs::setInt("tip", 1);
    }
    static bool shown(const char* name) { return engine::findObject(name) != nullptr; }
    // From the menu into the garage of `level` (0-based), open whatever was played before.
    void toTheGarage(int level) {
        engine::Prefs::setInt("compare", level);
        bootToTheMenu();
        click(640, 290);  // PLAY
        ASSERT_TRUE(engine::Ui::press("LevelSelection", level));
        stepFrames(2);
        if (!AdScreen::fullScreen()) {
            const engine::Texture loading = screenshot("loading");
            EXPECT_GT(count(loading, 240, 125, 1040, 185, white), 1500) << "the level's number and name";
            EXPECT_GT(count(loading, 140, 210, 1140, 250, gold), 500) << "a tip";
        }
        ASSERT_TRUE(stepUntil([] { return sceneIs("GamePlay") || AdScreen::fullScreen().has_value(); }, 30.0));
        if (AdScreen::fullScreen()) closeAd();
        ASSERT_TRUE(stepUntil([] { return sceneIs("GamePlay"); }, 30.0));
        stepFrames(2);
    }
    // The widest run of car-red pixels on any row of the box, in pixels.
    static int widestRed(const engine::Texture& shot, int x0, int y0, int x1, int y1) {
        int widest = 0;
        for (int y = y0; y < y1; ++y) {
            int run = 0;
            for (int x = x0; x < x1; ++x) {
                run = carRed(pixel(shot, x, y)) ? run + 1 : 0;
                widest = std::max(widest, run);
            }
        }
        return widest;
    }
    // The share of the progress bar's track (window pixels) that is filled orange.
    static double progressShown(const engine::Texture& shot) {
        return double(count(shot, 370, 32, 910, 48, orange)) / double(540 * 16);
    }
};

// No shown banner covers a button the player may need, in the garage or on the driving panel.
TEST_F(DrivingViewTest, BannersStandClearOfTheGarageAndDrivingButtons) {
    toTheGarage(0);
    const auto bannerShown = [] {
        for (const auto& banner : AdScreen::banners())
            if (banner.visible) return true;
        return false;
    };
    const auto expectClear = [](const char* screen) {
        const engine::Vec2 size = engine::UiLayout::screenSize();
        for (const auto& banner : AdScreen::banners()) {
            if (!banner.visible) continue;
            const engine::ScreenBox ad = window::bannerBox(banner, size);
            for (const engine::UiElement& element : engine::UiLayout::elements()) {
                const auto* button = element.object->getComponent<engine::Button>();
                if (!button || !button->isActiveAndEnabled()) continue;
                // Layout boxes run from the bottom-left, banners from the top-left.
                const double top = size.y - element.box.max.y, bottom = size.y - element.box.min.y;
                const bool apart = element.box.max.x <= ad.min.x || element.box.min.x >= ad.max.x ||
                                   bottom <= ad.min.y || top >= ad.max.y;
                EXPECT_TRUE(apart) << screen << ": the banner covers " << element.object->name();
            }
        }
    };
    ASSERT_TRUE(stepUntil(bannerShown, 20.0)) << "the gameplay screen's banner";
    screenshot("garage_banner");
    expectClear("garage");
    ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));  // DRIVE
    stepFrames(2);
    ASSERT_TRUE(shown("RcPanel"));
    ASSERT_TRUE(stepUntil(bannerShown, 20.0));
    expectClear("driving");
}

TEST_F(DrivingViewTest, TheCarFillsAFifthOfTheViewAndThePanelShowsSpeedProgressAndEachJump) {
    toTheGarage(1);
    screenshot("garage");
    click(640, 565);  // DRIVE
    stepScaled(2.0);
    const engine::Texture standing = screenshot("drive_standing");
    const int carWidth = widestRed(standing, 300, 250, 980, 560);
    EXPECT_GT(carWidth, 1280 / 5 - 50) << "the car fills about a fifth of the view's width";
    EXPECT_LT(carWidth, 1280 / 5 + 50);
    EXPECT_GT(count(standing, 540, 75, 740, 125, white), 300) << "the speedometer's figures";
    EXPECT_LT(progressShown(standing), 0.05) << "at the start";

    game::Autopilot::engage(true);
    stepScaled(6.0);
    const engine::Texture driving = screenshot("drive");
    const int speed = std::stoi(engine::Ui::textOf("Speed"));
    EXPECT_GT(speed, 40) << "km/h under way";
    EXPECT_GT(count(driving, 540, 75, 740, 125, white), 300) << "the speedometer's figures";
    EXPECT_GT(progressShown(driving), 0.02) << "the bar fills as the car goes";

    ASSERT_TRUE(stepUntil([] { return shown("Callout"); }, 90.0)) << "the first jump's landing";
    stepFrames(2);
    const engine::Texture landed = screenshot("landing");
    EXPECT_EQ(engine::Ui::textOf("AirTime").rfind("AIR ", 0), 0u) << engine::Ui::textOf("AirTime");
    EXPECT_GT(count(landed, 440, 150, 840, 215, gold), 800) << "the gold air time";
    EXPECT_GT(count(landed, 440, 225, 840, 270, white), 200) << "the landing's word";
    ASSERT_TRUE(stepUntil([] { return engine::Time::timeScale() == 1.0; }, 5.0));
    stepScaled(4.0);
    EXPECT_FALSE(shown("Callout")) << "the callout goes after a few seconds";

    ASSERT_TRUE(stepUntil([] { return shown("PointsPanel"); }, 300.0));
    stepScaled(1.0);
    screenshot("finish");
}

}  // namespace
