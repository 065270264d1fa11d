// The native ads and popups in the window, checked by the pixels of known regions: a placement
// with its parts, the native update dialog as a modal with "Ok" and "Cancel", and the home ad at
// 80 % of the screen.
#include <gtest/gtest.h>

#include "adapters/ad_manager_template.h"
#include "adapters/native/native_ad_test.h"
#include "boot/fullinster_image_controller.h"
#include "boot/fullinster_image_saver.h"
#include "engine/bytes.h"
#include "engine/files.h"
#include "engine/lighting.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "hosts/popup_view.h"
#include "mediation/house_ad_sources.h"
#include "platform/native_dialog.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/sandbox.h"
#include "scenes/house_ad_scenes.h"
#include "scenes/native_parts.h"
#include "sdk/ad_ids.h"
#include "sdk/marquon_ads.h"
#include "tests/window/window_test.h"

namespace {

namespace sb = platform::sandbox;
using window_testing::near;
using window_testing::Rgb;

class NativeWindowTest : public window_testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::SceneManager::addToBuild(0, "Screen", [](engine::Scene&) {});
        engine::SceneManager::addToBuild(mediation::kFullScreenHouseAdScene, "FullScreenAd",
                                         scenes::buildFullScreenAdScene);
        runtime().start(0);
        stepFrames(1);
    }
    static Rgb skyColour() {
        const engine::Color c = engine::Lighting::current().sky;
        return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
    }
    // Pixels of the box (from the top left) brighter than 200 in every channel.
    static int brightPixels(const engine::Texture& shot, int x0, int y0, int x1, int y1) {
        return count(shot, x0, y0, x1, y1, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    }
};

TEST_F(NativeWindowTest, APlacementDrawsItsPartsAndTheSdkItsClickableAreas) {
    sb::SandboxSettings sandbox;
    for (sb::Network n : sb::allNetworks) sandbox.network(n).fillProbability = 0.0;
    sandbox.network(sb::Network::AudienceNetwork).fillProbability = 1.0;
    sb::Sandbox::configure(sandbox);
    MarquonAds::setdata_orderstring(5, "fb");
    MarquonAds::FBPauseFill = true;
    AdIDs::FBNativePauseID_Custom = "fb-pause-custom";
    adapters::createAdManager({});
    NativeAdTest::native_Start = true;
    engine::Object* canvas = engine::createObject("Canvas");
    canvas->addComponent<engine::RectTransform>()->stretchToParent();
    // A 760 x 430 placement in the middle of the 1280 x 720 window: x 260..1020, y 145..575.
    NativeAdTest* native =
        scenes::nativePlacement("Native", canvas, {{0, 0}, {760, 430}}, NativeAdtype::Pause, Adplacementtype::Pause);
    ASSERT_TRUE(stepUntil([native] { return native->nativeAdLoaded; }, 10.0));
    stepFrames(2);
    const engine::Texture shot = screenshot("native");

    // The grey background (50, 50, 50) at alpha 150 over the sky, beside the parts.
    const Rgb sky = skyColour();
    const auto over = [](int grey, int below) { return int((grey * 150 + below * 105) / 255.0 + 0.5); };
    const Rgb background = average(shot, 560, 200, 620, 215);
    EXPECT_TRUE(near(background, Rgb{over(50, sky.r), over(50, sky.g), over(50, sky.b)}, 6))
        << background.r << " " << background.g << " " << background.b;
    // The advertiser's name is white text right of the icon.
    EXPECT_GT(brightPixels(shot, 336, 155, 520, 185), 20);
    // The SDK outlines its three clickable areas in yellow: the icon at the top left...
    EXPECT_TRUE(near(pixel(shot, 270, 190), Rgb{255, 210, 0}, 60));
    // ...and puts its AdChoices mark on the media view's top right corner (a white tag).
    EXPECT_TRUE(near(average(shot, 1000, 223, 1008, 237), Rgb{226, 226, 226}, 30));
    // It renders the ad's cover into the media view and its icon into the icon area, both in the
    // network's colour (Audience Network's blue).
    const Rgb network{66, 103, 178};
    EXPECT_TRUE(near(average(shot, 285, 228, 300, 236), network, 20)) << "the cover's top";
    EXPECT_TRUE(near(average(shot, 275, 180, 280, 190), network, 20)) << "the icon";
    // The call to action, bottom right, in its blue face.
    const Rgb action = average(shot, 800, 530, 840, 555);
    EXPECT_GT(action.b, action.r + 20);
}

TEST_F(NativeWindowTest, ALongAdvertiserNameKeepsToTwoLinesClearOfSponsored) {
    sb::SandboxSettings sandbox;
    for (sb::Network n : sb::allNetworks) sandbox.network(n).fillProbability = 0.0;
    sandbox.network(sb::Network::AudienceNetwork).fillProbability = 1.0;
    sb::Sandbox::configure(sandbox);
    MarquonAds::setdata_orderstring(5, "fb");
    MarquonAds::FBPauseFill = true;
    AdIDs::FBNativePauseID_Custom = "fb-pause-custom";
    adapters::createAdManager({});
    NativeAdTest::native_Start = true;
    engine::Object* canvas = engine::createObject("Canvas");
    canvas->addComponent<engine::RectTransform>()->stretchToParent();
    // The pause panel's size, in the middle of the window: x 465..815, y 130..590.
    NativeAdTest* native =
        scenes::nativePlacement("Native", canvas, {{0, 0}, {350, 460}}, NativeAdtype::Pause, Adplacementtype::Pause);
    ASSERT_TRUE(stepUntil([native] { return native->nativeAdLoaded; }, 10.0));
    stepFrames(1);
    native->advertiserName->text = "The Longest Advertiser Name Any Network Has Ever Sent To Us";
    native->sponsored->text = "";
    stepFrames(1);
    const engine::Texture shot = screenshot("native_long_name");
    // Name lines from y 140; the icon and name take 56 units, "Sponsored" the 18 under the name.
    EXPECT_GT(brightPixels(shot, 541, 140, 705, 186), 100) << "two lines of the name";
    EXPECT_EQ(brightPixels(shot, 541, 187, 805, 204), 0) << "nothing of the name where Sponsored stands";
}

TEST_F(NativeWindowTest, TheNativeDialogIsAModalWithOkAndCancel) {
    platform::NativeDialogPlugin::configure({.answers = {platform::DialogAnswer::None}, .answerSeconds = 0});
    AdIDs::NativeTitle = "New Game Available";
    AdIDs::NativeBodyText = "Do you want to download a new version ?";
    AdIDs::NativeGameName = "Stunt Car Extreme 2";
    AdIDs::NativeURL = "com.marquon.stuntcar2";
    auto* popups = engine::createObject("Popups")->addComponent<PopupView>();
    stepFrames(1);
    popups->OnDialogPopUp();
    stepFrames(2);
    ASSERT_EQ(platform::NativeDialogPlugin::openDialogs().size(), 1u);
    const platform::DialogView dialog = platform::NativeDialogPlugin::openDialogs()[0];
    EXPECT_EQ(dialog.firstButton, "Ok");
    EXPECT_EQ(dialog.secondButton, "Cancel");
    const engine::Texture shot = screenshot("dialog");
    // A white card in the middle over the dimmed screen, its two teal buttons at its bottom right.
    EXPECT_TRUE(near(average(shot, 340, 340, 540, 400), Rgb{250, 250, 250}, 10));
    EXPECT_LT(average(shot, 20, 20, 200, 100).b, skyColour().b / 2);
    const Rgb cancel = average(shot, 560, 440, 600, 450), ok = average(shot, 760, 440, 800, 450);
    for (const Rgb& button : {cancel, ok}) EXPECT_GT(button.g, button.r + 60);
}

TEST_F(NativeWindowTest, TheHomeAdCoversEightyPercentOfTheScreen) {
    MarquonAds::isBackFilledEnabled = true;
    MarquonAds::arlistfullinster = {"http://127.0.0.1:1/full/com.marquon.fullgame.png"};
    auto texture = engine::Texture::blank(64, 36);
    for (std::size_t i = 0; i < texture.pixels.size(); i += 4) {
        texture.pixels[i] = 240;
        texture.pixels[i + 1] = 240;
        texture.pixels[i + 3] = 255;
    }
    ASSERT_TRUE(engine::Files::writeBytes("com.marquon.fullgame%fullinster.png", *engine::encodePng(texture)));
    auto* saver = engine::createObject("Saver")->addComponent<FuLLInster_ImageSaver>();
    ASSERT_TRUE(stepUntil([saver] { return saver->is_firstAvailable; }, 5.0));
    FullInster_ImageController::isLoadingScene = true;
    engine::SceneManager::load(mediation::kFullScreenHouseAdScene, engine::LoadMode::Additive);
    ASSERT_TRUE(stepUntil([] { return FullInster_ImageController::HomeadIsShowing; }, 5.0));
    stepFrames(2);
    const engine::Texture shot = screenshot("home_ad");
    // The yellow picture spans 1024 x 576 in the middle (x 128..1152, y 72..648); around it the
    // dark backdrop.
    EXPECT_TRUE(near(average(shot, 140, 300, 400, 400), Rgb{240, 240, 0}, 12));
    EXPECT_TRUE(near(average(shot, 900, 600, 1140, 640), Rgb{240, 240, 0}, 12));
    EXPECT_LT(average(shot, 10, 300, 110, 400).r, 60);
    EXPECT_LT(average(shot, 400, 10, 800, 60).r, 60);
}

}  // namespace
