// The device's screens in the window: a shown ad's card with its close button, dialogs, toasts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/application.h"
#include "platform/device.h"
#include "platform/native_dialog.h"
#include "platform/sandbox/ad_screen.h"
#include "tests/window/window_test.h"
#include "window/device_overlays.h"

namespace {

using platform::sandbox::AdKind;
using platform::sandbox::AdScreen;
using platform::sandbox::Network;
using window_testing::near;
using window_testing::Rgb;

class DeviceOverlaysTest : public window_testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        AdScreen::setViewer({platform::sandbox::ViewerAction::None, 0.0});
    }

    void show(AdKind kind) {
        platform::sandbox::FullScreenHooks hooks;
        hooks.closed = [this](bool watched) { closedWatched = watched; };
        hooks.clicked = [this] { ++clicks; };
        AdScreen::present(Network::AdMob, kind, "ca-app-pub-3940256099942544/1033173712", hooks);
        stepFrames(3);
        ASSERT_TRUE(AdScreen::fullScreen());
    }

    std::optional<bool> closedWatched;
    int clicks = 0;
};

TEST_F(DeviceOverlaysTest, AnInterstitialIsACardOverTheDimmedGameWithACloseButtonThatClosesIt) {
    show(AdKind::Interstitial);
    EXPECT_TRUE(engine::Application::isCovered());
    const engine::Texture shot = screenshot("interstitial");
    const window::AdCardGeometry g = window::adCardGeometry({1280, 720});

    // The card in AdMob's blue, between its texts; the screen around it dimmed sky.
    EXPECT_TRUE(near(average(shot, int(g.card.min.x) + 30, int(g.card.min.y) + 260, int(g.card.min.x) + 200,
                             int(g.card.min.y) + 330),
                     Rgb{26, 115, 232}, 6));
    EXPECT_TRUE(near(average(shot, 0, 0, 100, 100), Rgb{0, 0, 0}, 40));
    // The close button: a white disc (sampled off its cross) at the card's top-right corner.
    const int cx = int((g.close.min.x + g.close.max.x) / 2), cy = int((g.close.min.y + g.close.max.y) / 2);
    EXPECT_TRUE(near(pixel(shot, cx, cy - 24), Rgb{255, 255, 255}, 10));
    EXPECT_TRUE(near(pixel(shot, cx + 24, cy), Rgb{255, 255, 255}, 10));
    EXPECT_TRUE(near(pixel(shot, cx, cy), Rgb{40, 40, 40}, 20));  // the cross

    click(640, 420);  // the card: a click on the ad
    stepFrames(2);
    EXPECT_EQ(clicks, 1);
    click(cx, cy);
    stepFrames(2);
    EXPECT_FALSE(AdScreen::fullScreen());
    EXPECT_EQ(closedWatched, std::optional<bool>(true));
    EXPECT_FALSE(engine::Application::isCovered());
}

TEST_F(DeviceOverlaysTest, ARewardedVideoCountsDownAndEscapeSkipsItBeforeTheEnd) {
    show(AdKind::RewardedVideo);
    const engine::Texture shot = screenshot("rewarded");
    const window::AdCardGeometry g = window::adCardGeometry({1280, 720});
    // The progress bar's track runs along the bottom of the card.
    const Rgb track =
        average(shot, int(g.card.min.x) + 100, int(g.card.max.y) - 46, int(g.card.max.x) - 100, int(g.card.max.y) - 38);
    EXPECT_GT(track.r + track.g + track.b, 3 * 60);
    pressKey(SDLK_ESCAPE);
    stepFrames(2);
    EXPECT_FALSE(AdScreen::fullScreen());
    EXPECT_EQ(closedWatched, std::optional<bool>(false));
}

// Banner sizes are display units of the phone, whose screen the window shows whole: the phone's
// 640 units of height (1920 pixels at 3 pixels a unit) are the window's 720 pixels.
TEST_F(DeviceOverlaysTest, BannersSitWhereTheirPositionsPutThemAtThePhonesScale) {
    platform::sandbox::BannerAd offset;  // as the Audience Network banner places itself at the bottom
    offset.network = Network::AudienceNetwork;
    offset.position = platform::sandbox::BannerPosition::Offset;
    offset.fullWidth = true;
    offset.offsetY = 640.0 - 50.0;
    AdScreen::setBannerVisible(AdScreen::placeBanner(offset, [] {}), true);
    platform::sandbox::BannerAd bottom;
    bottom.network = Network::AdMob;
    bottom.position = platform::sandbox::BannerPosition::Bottom;
    int clicked = 0;
    AdScreen::setBannerVisible(AdScreen::placeBanner(bottom, [&] { ++clicked; }), true);
    stepFrames(1);
    const engine::Texture shot = screenshot("banners");

    // Both 50 units (56 pixels) high at the bottom: AdMob's 320 units (360 pixels) in the middle,
    // placed later, over Audience Network's, which spans the window.
    const Rgb admob{26, 115, 232}, audience{66, 103, 178};
    EXPECT_TRUE(near(average(shot, 470, 666, 520, 674), admob, 8));
    EXPECT_TRUE(near(average(shot, 40, 666, 200, 674), audience, 8));
    EXPECT_FALSE(near(pixel(shot, 40, 658), audience, 30)) << "56 pixels high, not more";
    EXPECT_TRUE(near(pixel(shot, 40, 666), audience, 8));
    EXPECT_FALSE(near(pixel(shot, 455, 690), admob, 30)) << "360 pixels wide, not more";
    click(500, 690);
    EXPECT_EQ(clicked, 1);
}

TEST_F(DeviceOverlaysTest, ADialogTakesThePlayersAnswerAndLinksShowAsToasts) {
    platform::DialogSettings answers;
    answers.answers = {platform::DialogAnswer::None};
    platform::NativeDialogPlugin::configure(answers);
    std::vector<platform::DialogResult> results;
    platform::NativeDialogPlugin::addCompletionHandler([&](platform::DialogResult r) { results.push_back(r); });
    const int id = platform::NativeDialogPlugin::createAndShow("Update", "New levels are out!", "Ok", "Later");
    platform::NativeDialogPlugin::setUrl(id, "market://details?id=com.example.levels");
    stepFrames(1);

    const engine::Texture shot = screenshot("dialog");
    // The card (640 x 320 in the middle) is white below its texts; its first button sits at the
    // bottom right (sampled above its label).
    EXPECT_TRUE(near(average(shot, 600, 330, 920, 410), Rgb{250, 250, 250}, 6));
    EXPECT_TRUE(near(average(shot, 760, 441, 900, 449), Rgb{0, 121, 107}, 6));
    click(870, 480);
    stepFrames(2);
    EXPECT_EQ(results, (std::vector<platform::DialogResult>{platform::DialogResult::OK}));
    EXPECT_TRUE(platform::NativeDialogPlugin::openDialogs().empty());

    // The link the first button opened, as a dark toast at the bottom of the screen.
    const engine::Texture toast = screenshot("toast");
    EXPECT_EQ(platform::Device::linksOpened().back(), "market://details?id=com.example.levels");
    const Rgb bottom = average(toast, 430, 642, 850, 648);  // above the line of text
    EXPECT_LT(bottom.r + bottom.g + bottom.b, 3 * 60);
}

}  // namespace
