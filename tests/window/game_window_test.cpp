// The game itself in the window, played through the mouse as a person plays it: the boot's loading
// picture, the menu, a level's garage and the interstitial its pause shows, each checked by the
// pixels of known regions.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/application.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "platform/sandbox/ad_screen.h"
#include "tests/window/window_test.h"
#include "window/device_overlays.h"

namespace {

using platform::sandbox::AdScreen;
using window_testing::near;
using window_testing::Rgb;

class GameWindowTest : public window_testing::GameInWindowTest {
protected:
    // The sky's blue, between the haze at the horizon and the deeper colour overhead.
    static bool skyBlue(Rgb c) { return c.b > 200 && c.b > c.r + 40 && c.b > c.g + 15; }
};

TEST_F(GameWindowTest, TheBootShowsItsLoadingPictureOverTheWholeWindow) {
    runtime().start(0);
    ASSERT_TRUE(stepUntil([] { return engine::findObject("Disclaimer") != nullptr; }, 10.0));
    stepFrames(2);
    const engine::Texture shot = screenshot("boot");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);

    // The picture has no rectangle of its own, so it fills the window: every block of the screen
    // shows the same block of the picture, stretched.
    std::ifstream in(std::filesystem::path(STUNT_ASSET_FOLDER) / "stuntcarDisclaimer.png", std::ios::binary);
    const engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto picture = engine::decodePicture(bytes);
    ASSERT_TRUE(picture) << picture.error();
    const engine::Texture& source = **picture;
    constexpr int kColumns = 16, kRows = 8;
    int matching = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const Rgb seen = average(shot, column * 1280 / kColumns, row * 720 / kRows, (column + 1) * 1280 / kColumns,
                                     (row + 1) * 720 / kRows);
            const Rgb expected = average(source, column * source.width / kColumns, row * source.height / kRows,
                                         (column + 1) * source.width / kColumns, (row + 1) * source.height / kRows);
            if (near(seen, expected, 12))
                ++matching;
            else
                ADD_FAILURE() << "block " << column << "," << row << " shows " << seen.r << " " << seen.g << " "
                              << seen.b << ", the picture " << expected.r << " " << expected.g << " " << expected.b;
        }
    EXPECT_EQ(matching, kColumns * kRows);
    // Its yellow title sits in the upper middle.
    const Rgb title = average(shot, 385, 100, 895, 165);
    EXPECT_GT(title.r, 100);
    EXPECT_GT(title.r, title.b + 50);

    // A moment later the loading bar near the bottom has begun to fill from its left end, and a
    // loading word stands above it.
    stepReal(1.0);
    const engine::Texture later = screenshot("boot_loading");
    EXPECT_TRUE(near(average(later, 245, 654, 265, 666), Rgb{242, 140, 28}, 30)) << "the bar's fill";
    const Rgb words = average(later, 440, 605, 840, 630);
    EXPECT_GT(words.r, average(shot, 440, 605, 840, 630).r + 10) << "a loading word";
}

TEST_F(GameWindowTest, APlayerClicksFromTheMenuIntoALevelAndItsPauseShowsAnInterstitial) {
    bootToTheMenu();
    const engine::Texture menu = screenshot("menu");
    // The orange PLAY button in the middle of the menu's dark panel.
    EXPECT_TRUE(near(average(menu, 600, 300, 800, 325), Rgb{242, 140, 28}, 24));
    EXPECT_LT(average(menu, 390, 610, 450, 630).b, 80);

    click(640, 290);  // PLAY
    click(200, 400);  // level 1
    // The loading screen may show an interstitial first: the player closes it.
    ASSERT_TRUE(stepUntil([] { return sceneIs("GamePlay") || AdScreen::fullScreen().has_value(); }, 30.0));
    if (AdScreen::fullScreen()) closeAd();
    ASSERT_TRUE(stepUntil([] { return sceneIs("GamePlay"); }, 30.0));
    stepFrames(2);
    const engine::Texture garage = screenshot("garage");
    // The garage camera looks at the car on the road under the sky.
    EXPECT_TRUE(skyBlue(average(garage, 0, 0, 800, 60))) << "left of the car's card";
    EXPECT_FALSE(skyBlue(average(garage, 560, 380, 720, 460))) << "the car and the road are drawn";

    click(640, 565);  // DRIVE
    click(640, 500);  // LET'S GO
    ASSERT_EQ(engine::Time::timeScale(), 1.0) << "driving";
    // A finger on the gas pedal for two seconds: the car drives along the road, the chase camera
    // behind it.
    const engine::Object* car = engine::findObject("Car0");
    ASSERT_TRUE(car);
    const engine::Vec3 start = car->transform().position();
    press(1180, 620);
    stepScaled(2.0);
    const engine::Texture driving = screenshot("driving");
    release(1180, 620);
    const engine::Vec3 moved = car->transform().position() - start;
    EXPECT_GT(glm::length(moved), 5.0);
    EXPECT_NEAR(moved.y, 0.0, 1.0) << "on the road";
    EXPECT_TRUE(skyBlue(average(driving, 200, 130, 1000, 190)));
    EXPECT_FALSE(skyBlue(average(driving, 560, 450, 720, 520))) << "the car and the road under it";
    click(60, 60);  // pause
    ASSERT_TRUE(stepUntil([] { return AdScreen::fullScreen().has_value(); }, 15.0));
    const engine::Texture ad = screenshot("pause_interstitial");
    const window::AdCardGeometry g = window::adCardGeometry({1280, 720});
    const auto shown = AdScreen::fullScreen();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->kind, platform::sandbox::AdKind::Interstitial);
    // The card in the network's colour (below its texts), the dimmed game around it, the close disc.
    const Rgb card =
        average(ad, int(g.card.min.x) + 30, int(g.card.min.y) + 400, int(g.card.min.x) + 200, int(g.card.min.y) + 480);
    EXPECT_GT(card.b, card.r + 60) << "a network's blue card";
    EXPECT_LT(average(ad, 0, 0, 100, 100).b, 60);
    const int cx = int((g.close.min.x + g.close.max.x) / 2), cy = int((g.close.min.y + g.close.max.y) / 2);
    EXPECT_TRUE(near(pixel(ad, cx, cy - 24), Rgb{255, 255, 255}, 10));
    EXPECT_TRUE(near(pixel(ad, cx, cy), Rgb{40, 40, 40}, 20));

    click(cx, cy);
    stepFrames(2);
    EXPECT_FALSE(AdScreen::fullScreen());
    EXPECT_FALSE(engine::Application::isCovered());
    EXPECT_TRUE(engine::findObject("PausePanel")) << "back on the pause panel";
}

}  // namespace
