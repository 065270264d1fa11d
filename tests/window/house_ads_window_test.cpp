// The house ads as a player sees them in the window: the GIF screen playing its frames, the
// full-screen house picture, the rotating cross-promotion icon, and the store link a click opens.
// Frames are drawn by the real window backend and read back from screenshots; pixels in known
// regions are checked, and clicks are the player's (SDL mouse events).
#include <gtest/gtest.h>

#include <string>

#include "boot/fullinster_image_saver.h"
#include "engine/behaviour.h"
#include "engine/bytes.h"
#include "engine/files.h"
#include "engine/gif_writer.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "mediation/house_screen_hold.h"
#include "platform/device.h"
#include "promo/mini_add_icon.h"
#include "promo/my_gif_handler.h"
#include "scenes/house_ad_scenes.h"
#include "sdk/marquon_ads.h"
#include "tests/support/counting_server.h"
#include "tests/window/window_test.h"

namespace {

using window_testing::Rgb;

constexpr Rgb kGifFrame0{220, 40, 40}, kGifFrame1{40, 40, 220};
constexpr Rgb kPicture{30, 200, 60};
constexpr Rgb kIconOne{240, 200, 20}, kIconTwo{200, 30, 200};

// A two-frame GIF of 40 x 30: frame 0 all kGifFrame0, frame 1 all kGifFrame1.
std::string twoFrameGif() {
    engine::GifPicture picture;
    picture.width = 40;
    picture.height = 30;
    picture.palette = {{std::uint8_t(kGifFrame0.r), std::uint8_t(kGifFrame0.g), std::uint8_t(kGifFrame0.b)},
                       {std::uint8_t(kGifFrame1.r), std::uint8_t(kGifFrame1.g), std::uint8_t(kGifFrame1.b)}};
    for (std::uint8_t f = 0; f < 2; ++f) picture.frames.push_back({std::vector<std::uint8_t>(40 * 30, f), 0.1});
    return engine::asText(*engine::encodeGif(picture));
}

std::string pngOf(Rgb colour) {
    auto texture = engine::Texture::blank(16, 16);
    for (std::size_t i = 0; i < texture.pixels.size(); i += 4) {
        texture.pixels[i] = std::uint8_t(colour.r);
        texture.pixels[i + 1] = std::uint8_t(colour.g);
        texture.pixels[i + 2] = std::uint8_t(colour.b);
        texture.pixels[i + 3] = 255;
    }
    return engine::asText(*engine::encodePng(texture));
}

class HouseAdsWindowTest : public window_testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::SceneManager::addToBuild(0, "Scene", [](engine::Scene&) {});
        engine::SceneManager::addToBuild(2, "GifAd", scenes::buildGifAdScene);
        engine::SceneManager::addToBuild(3, "FullScreenAd", scenes::buildFullScreenAdScene);
        runtime().start(0);
        MarquonAds::isBackFilledEnabled = true;
    }

    static bool near(Rgb a, Rgb b) { return window_testing::near(a, b, 12); }
    // The same colour under the pointer: the window darkens a hovered button's picture a little.
    static Rgb hovered(Rgb c) { return {int(c.r * 0.92), int(c.g * 0.92), int(c.b * 0.92)}; }
    static bool dark(Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; }

    testing_support::CountingServer server;
};

TEST_F(HouseAdsWindowTest, TheGifScreenPlaysItsFramesOverADarkenedGameAndATapShowsTheStoreLink) {
    server.serve("/promo/com.g.one.gif", twoFrameGif());
    MarquonAds::arlistgif = {server.url("/promo/com.g.one.gif")};
    auto* handler = engine::createObject("GifHandler")->addComponent<MyGifHandler>();
    ASSERT_TRUE(stepUntil([&] { return !handler->IsEmpty(); }, 5.0));
    engine::SceneManager::load(2, engine::LoadMode::Additive);
    stepFrames(2);

    // Both frames appear in the middle of the screen as time goes on, at 11 frames a second.
    bool seen[2] = {false, false};
    for (int shot = 0; shot < 4; ++shot) {
        const int frame = int(engine::Time::realtimeSinceStartup() * 11.0) % 2;
        const engine::Texture picture = screenshot("gif_screen_" + std::to_string(shot));
        const Rgb middle = pixel(picture, 640, 360);
        EXPECT_TRUE(near(middle, frame == 0 ? kGifFrame0 : kGifFrame1))
            << "frame " << frame << ": " << middle.r << "," << middle.g << "," << middle.b;
        seen[frame] = true;
        EXPECT_TRUE(dark(pixel(picture, 60, 360))) << "the game behind is darkened";
        stepReal(0.05);
    }
    EXPECT_TRUE(seen[0] && seen[1]);

    click(640, 360);
    ASSERT_FALSE(platform::Device::linksOpened().empty());
    EXPECT_EQ(platform::Device::linksOpened().back(), "market://details?id=com.g.one");
    screenshot("gif_screen_tapped");  // the link's toast, for a person to look at
}

TEST_F(HouseAdsWindowTest, TheHousePictureFillsTheScreenWithItsCloseButtonAndAClickShowsTheStoreLink) {
    server.serve("/promo/com.a.one.png", pngOf(kPicture));
    MarquonAds::arlistfullinster = {server.url("/promo/com.a.one.png")};
    auto* saver = engine::createObject("Saver")->addComponent<FuLLInster_ImageSaver>();
    ASSERT_TRUE(stepUntil([&] { return saver->is_iterationdone; }, 5.0));
    engine::SceneManager::load(3, engine::LoadMode::Additive);
    stepFrames(3);

    const engine::Texture picture = screenshot("house_picture");
    for (const auto& [x, y] : {std::pair{640, 360}, std::pair{100, 100}, std::pair{1180, 650}}) {
        const Rgb c = pixel(picture, x, y);
        EXPECT_TRUE(near(c, kPicture) || near(c, hovered(kPicture)))
            << x << "," << y << ": " << c.r << "," << c.g << "," << c.b;
    }
    // The close button: a dark square 24 pixels in from the top-right corner.
    EXPECT_TRUE(dark(pixel(picture, 1280 - 24 - 10, 24 + 10)));

    click(640, 360);
    stepFrames(1);
    ASSERT_FALSE(platform::Device::linksOpened().empty());
    EXPECT_EQ(platform::Device::linksOpened().back(), "market://details?id=com.a.one");
    EXPECT_FALSE(engine::SceneManager::isLoaded(3));
    screenshot("house_picture_clicked");
}

// The game under the house screens: a light backdrop and a red marker that drifts right at 200
// units a second of game time from x = 240 (window pixels, 60 wide, at mid-height).
constexpr Rgb kGameBackdrop{200, 200, 200}, kMarker{220, 30, 30};

class Drift : public engine::Behaviour {
public:
    void update() override {
        object().getComponent<engine::RectTransform>()->anchoredPosition.x += 200.0 * engine::Time::deltaTime();
    }
};

class HouseScreenOverGameTest : public HouseAdsWindowTest {
protected:
    void SetUp() override {
        HouseAdsWindowTest::SetUp();
        engine::Object* backdrop = engine::createObject("GameBackdrop");
        backdrop->addComponent<engine::RectTransform>()->stretchToParent();
        backdrop->addComponent<engine::Image>()->color = {200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1.0f};
        engine::Object* marker = engine::createObject("Marker");
        auto* rect = marker->addComponent<engine::RectTransform>();
        rect->size = {60, 60};
        rect->anchoredPosition = {-400, 0};
        marker->addComponent<engine::Image>()->color = {220 / 255.0f, 30 / 255.0f, 30 / 255.0f, 1.0f};
        marker->addComponent<Drift>();

        server.serve("/promo/com.a.one.png", pngOf(kPicture));
        MarquonAds::arlistfullinster = {server.url("/promo/com.a.one.png")};
        auto* saver = engine::createObject("Saver")->addComponent<FuLLInster_ImageSaver>();
        stepUntil([&] { return saver->is_iterationdone; }, 5.0);
    }
    // Opens the house picture as mediation's house fall-back does.
    void openPicture() {
        mediation::HouseScreenHold::hold();
        engine::SceneManager::load(3, engine::LoadMode::Additive);
        stepFrames(3);
    }
    static constexpr int kCloseX = 1280 - 24 - 36, kCloseY = 24 + 36;  // the close button's middle
};

// Closed over the pause panel (the time scale at 0 when it opened), the picture leaves the game
// paused: the marker stays where it stood.
TEST_F(HouseScreenOverGameTest, ThePictureClosedOverThePauseLeavesTheGamePaused) {
    engine::Time::setTimeScale(0.0);
    stepFrames(1);
    openPicture();
    const Rgb shown = pixel(screenshot("picture_over_pause"), 640, 360);
    ASSERT_TRUE(near(shown, kPicture) || near(shown, hovered(kPicture)));
    click(kCloseX, kCloseY);
    stepFrames(1);
    const engine::Texture closed = screenshot("picture_closed_over_pause");
    EXPECT_TRUE(near(pixel(closed, 640, 360), kGameBackdrop)) << "the picture is gone";
    EXPECT_TRUE(near(pixel(closed, 240, 360), kMarker));
    stepReal(0.5);
    const engine::Texture later = screenshot("picture_closed_over_pause_later");
    EXPECT_TRUE(near(pixel(later, 240, 360), kMarker)) << "the game stood still";
    EXPECT_TRUE(near(pixel(later, 340, 360), kGameBackdrop));
}

// Opened over live driving the picture holds the game, and its close lets it drive on.
TEST_F(HouseScreenOverGameTest, ThePictureHoldsLiveDrivingUntilItsClose) {
    openPicture();
    stepReal(0.5);
    click(kCloseX, kCloseY);
    stepFrames(1);
    const engine::Texture closed = screenshot("picture_closed_over_driving");
    EXPECT_TRUE(near(pixel(closed, 640, 360), kGameBackdrop)) << "the picture is gone";
    const Rgb atStart = pixel(closed, 245, 360);
    EXPECT_TRUE(near(atStart, kMarker)) << "held while the picture showed: " << atStart.r << "," << atStart.g << ","
                                        << atStart.b;
    stepReal(0.5);
    const engine::Texture later = screenshot("picture_closed_over_driving_later");
    EXPECT_TRUE(near(pixel(later, 345, 360), kMarker)) << "the game drives on";
}

// A picture that cannot be shown (its cached file no longer decodes) leaves nothing on screen:
// no dark backdrop, no close button, the game as it was.
TEST_F(HouseScreenOverGameTest, APictureThatCannotBeShownLeavesTheGameOnScreen) {
    ASSERT_TRUE(engine::Files::writeBytes("com.a.one%fullinster.png", engine::asBytes("\x89PNG\r\n\x1a\ntruncated")));
    engine::Time::setTimeScale(0.0);
    openPicture();
    const engine::Texture shot = screenshot("picture_not_shown");
    for (const auto& [x, y] : {std::pair{640, 360}, std::pair{100, 100}, std::pair{kCloseX, kCloseY}}) {
        const Rgb c = pixel(shot, x, y);
        EXPECT_TRUE(near(c, kGameBackdrop)) << x << "," << y << ": " << c.r << "," << c.g << "," << c.b;
    }
    EXPECT_FALSE(engine::SceneManager::isLoaded(3));
}

TEST_F(HouseAdsWindowTest, TheIconShowsOneAppAndTheNextSlidesIntoItsPlace) {
    server.serve("/promo/com.i.one.png", pngOf(kIconOne));
    server.serve("/promo/com.i.two.png", pngOf(kIconTwo));
    MarquonAds::arlist = {server.url("/promo/com.i.one.png"), server.url("/promo/com.i.two.png")};
    // 150 units at the right edge, 40 in, vertically centred: x 1090..1240, y 285..435.
    auto* icon = promo::addMiniAdIcon(nullptr, {1, 0.5}, {-40, 0})->getComponent<MiniADdIcon_script>();
    stepReal(1.0);

    const auto colourOf = [](const std::string& package) { return package == "com.i.one" ? kIconOne : kIconTwo; };
    const std::string first = icon->tempaddpackage;
    const engine::Texture before = screenshot("icon_first");
    EXPECT_TRUE(near(pixel(before, 1165, 380), colourOf(first)));
    EXPECT_TRUE(dark(pixel(before, 1235, 290))) << "the close button at the top-right corner";

    // The first slide begins 4 s after the draw and takes 0.75 s: a moment in, the first icon has
    // moved left out of its place and the next one follows it in from the right.
    stepReal(3.3);
    const engine::Texture sliding = screenshot("icon_sliding");
    EXPECT_TRUE(near(pixel(sliding, 1060, 380), colourOf(first)));
    stepReal(1.5);
    const engine::Texture after = screenshot("icon_next");
    const std::string next = icon->tempaddpackage;
    EXPECT_NE(next, first) << "with two apps the next draw differs";
    EXPECT_TRUE(near(pixel(sliding, 1235, 380), colourOf(next)));
    EXPECT_TRUE(near(pixel(after, 1165, 380), colourOf(next)));

    click(1165, 360);
    ASSERT_FALSE(platform::Device::linksOpened().empty());
    EXPECT_EQ(platform::Device::linksOpened().back(), "market://details?id=" + next);
}

}  // namespace
