// The end of a drive in the window, as a player sees it: the points panel counting up, the rating
// prompt after level 1 and the completion panel behind it, and the fail message and panel after
// the car leaves the road, each checked by the pixels of known regions and clicked by the mouse.
#include <gtest/gtest.h>

#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/autopilot.h"
#include "physics/cameras.h"
#include "physics/rigidbody.h"
#include "platform/sandbox/ad_screen.h"
#include "tests/window/window_test.h"
#include "window/device_overlays.h"

namespace {

using platform::sandbox::AdScreen;
using window_testing::near;
using window_testing::Rgb;

constexpr Rgb kOrange{242, 140, 26};  // ui::kButton

// A panel's dark blue face (ui::kPanel, a little of the view showing through).
bool panelFace(Rgb c) { return c.r < 70 && c.g < 70 && c.b < 90 && c.b > c.r; }

// How many pixels of a box are of a colour.
template <typename Match>
int count(const engine::Texture& shot, int x0, int y0, int x1, int y1, Match match) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t at = 4 * (std::size_t(y) * std::size_t(shot.width) + std::size_t(x));
            n += match(Rgb{shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]});
        }
    return n;
}
bool gold(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 110; }
bool red(Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; }

class LevelEndWindowTest : public window_testing::GameInWindowTest {
protected:
    void SetUp() override {
        GameInWindowTest::SetUp();
        engine::Prefs::setInt("tip", 1);  // the tip too was shown on an earlier launch
    }
    static bool shown(const char* name) { return engine::findObject(name) != nullptr; }
    // From the menu into level 1's garage (or another open level's) and on to driving.
    void driveLevel(int level = 0) {
        bootToTheMenu();
        click(640, 290);  // PLAY
        if (level == 0)
            click(200, 400);  // level 1
        else
            ASSERT_TRUE(engine::Ui::press("LevelSelection", level));
        ASSERT_TRUE(stepUntil([] { return sceneIs("GamePlay") || AdScreen::fullScreen().has_value(); }, 30.0));
        if (AdScreen::fullScreen()) closeAd();
        ASSERT_TRUE(stepUntil([] { return sceneIs("GamePlay"); }, 30.0));
        stepFrames(2);
        click(640, 565);  // DRIVE
        stepFrames(2);
    }
    // A dark panel face with an orange button at window pixel (x, y).
    void expectPanelWithButton(const engine::Texture& shot, int panelX, int panelY, int x, int y) {
        EXPECT_TRUE(panelFace(pixel(shot, panelX, panelY))) << "the panel at " << panelX << "," << panelY;
        EXPECT_TRUE(near(average(shot, x - 160, y - 5, x - 150, y + 5), kOrange, 24))
            << "the button at " << x << "," << y;
    }
};

TEST_F(LevelEndWindowTest, TheFinishCountsUpAsksForARatingAndOpensTheCompletionPanel) {
    driveLevel();
    game::Autopilot::engage(true);
    ASSERT_TRUE(stepUntil([] { return shown("PointsPanel"); }, 200.0));
    stepScaled(1.0);
    const engine::Texture points = screenshot("points");
    EXPECT_TRUE(panelFace(pixel(points, 280, 150)));
    // The time bar (row at y 270) is counting: its blue fill has started from the left.
    const Rgb fill = average(points, 492, 268, 500, 272);
    EXPECT_GT(fill.b, fill.r + 40) << "the counting bar's fill";
    EXPECT_GT(count(points, 450, 150, 830, 200, gold), 500) << "the gold title";

    ASSERT_TRUE(stepUntil([] { return shown("RateusPanel"); }, 30.0));
    stepFrames(2);
    const engine::Texture rating = screenshot("rating");
    expectPanelWithButton(rating, 360, 200, 640, 400);  // RATE NOW
    EXPECT_FALSE(AdScreen::fullScreen()) << "no interstitial with the rating prompt";

    click(640, 500);  // LATER
    ASSERT_TRUE(stepUntil([] { return AdScreen::fullScreen().has_value(); }, 10.0)) << "the gp interstitial";
    closeAd();
    ASSERT_TRUE(shown("CompletePanel"));
    const engine::Texture complete = screenshot("complete");
    expectPanelWithButton(complete, 370, 170, 640, 300);  // NEXT LEVEL
    EXPECT_EQ(engine::Prefs::getInt("level_number"), 1);
    EXPECT_EQ(engine::Prefs::getInt("compare"), 1);

    click(640, 300);  // NEXT LEVEL: back to the menu, level 2 open
    ASSERT_TRUE(stepUntil([] { return sceneIs("GUI"); }, 30.0));
}

TEST_F(LevelEndWindowTest, AJumpPlaysInSlowMotionUnderTheStuntCamera) {
    engine::Prefs::setInt("compare", 1);
    driveLevel(1);
    game::Autopilot::engage(true);
    ASSERT_TRUE(stepUntil([] { return engine::Time::timeScale() == 0.3; }, 60.0));
    stepScaled(0.3);
    const engine::Texture stunt = screenshot("stunt");
    const engine::Object* camera = engine::findObject("ChaseCamera");
    EXPECT_FALSE(camera->getComponent<physics::ChaseCamera>()->enabled());
    EXPECT_TRUE(camera->getComponent<physics::SmoothFollowCamera>()->enabled());
    EXPECT_GT(count(stunt, 0, 0, 1280, 560, [](Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; }), 200)
        << "the red car in view";
    ASSERT_TRUE(stepUntil([] { return engine::Time::timeScale() == 1.0; }, 30.0)) << "the stunt ends after the landing";
    EXPECT_TRUE(camera->getComponent<physics::ChaseCamera>()->enabled());
}

TEST_F(LevelEndWindowTest, LeavingTheRoadShowsTheFailMessageThenTheFailPanel) {
    driveLevel();
    engine::Object* car = engine::findObject("Car0");
    ASSERT_NE(car, nullptr);
    // Off the side of the opening straight.
    car->transform().setPosition(car->transform().position() + engine::Vec3(30.0, 2.0, 40.0));
    ASSERT_TRUE(stepUntil([] { return shown("FailText"); }, 20.0));
    EXPECT_EQ(engine::Time::timeScale(), 0.3);
    stepFrames(20);
    const engine::Texture message = screenshot("fail_message");
    EXPECT_GT(count(message, 450, 125, 830, 185, red), 800) << "the red LEVEL FAILED typed out";

    ASSERT_TRUE(stepUntil([] { return shown("FailPanel"); }, 20.0));
    EXPECT_EQ(engine::Time::timeScale(), 0.001);
    ASSERT_TRUE(stepUntil([] { return AdScreen::fullScreen().has_value(); }, 10.0)) << "the gp interstitial";
    closeAd();
    const engine::Texture panel = screenshot("fail_panel");
    expectPanelWithButton(panel, 380, 230, 640, 380);  // TRY AGAIN
    click(640, 380);
    ASSERT_TRUE(stepUntil([] { return shown("CarSelectionPanel"); }, 30.0)) << "the level again, in the garage";
}

}  // namespace
