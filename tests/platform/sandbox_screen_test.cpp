// What the sandbox networks put on screen: full-screen ads that cover the game until their viewer
// closes them (also when showing fails), rewarded videos completed or skipped, the countdown,
// banners with size, position and visibility, native ads with their fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/behaviour.h"
#include "tests/platform/sandbox_drivers.h"

namespace {

using namespace sandbox_test;

// Counts the game frames it gets and the pause hooks it hears.
class GameProbe : public engine::Behaviour {
public:
    // Stands still while an ad covers the game, which is how the tests see that no game frames
    // run.
    void update() override { ++updates; }
    // Keeps the order and number of the calls, so a doubled or missing pause shows up as well as a
    // wrong one.
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    int updates = 0;
    std::vector<bool> pauses;
};

class SandboxFullScreen : public SandboxTest, public ::testing::WithParamInterface<Network> {
protected:
    void SetUp() override {
        // Has to run first, since the lines below use the `owner` that the base fixture provides.
        SandboxTest::SetUp();
        probe = owner->addComponent<GameProbe>();
        sb::Sandbox::configure(settings(1.0, 0.1));
        driver = makeDriver(GetParam(), owner);
    }
    void loadRewarded() {
        driver->loadRewarded();
        // A failed ASSERT leaves just this helper, and the calling test goes on. The limit of 2 s
        // is far above the 0.1 s latency, so running into it means the load is stuck.
        ASSERT_TRUE(stepUntil([&] { return driver->rewardedReady(); }, 2.0));
    }
    void loadInterstitial() {
        driver->loadInterstitial();
        ASSERT_TRUE(stepUntil([&] { return driver->interstitialReady(); }, 2.0));
    }

    // A plain pointer to a component of `owner`. The fixture does not delete it.
    GameProbe* probe = nullptr;
    std::unique_ptr<Driver> driver;
};

// The viewer closes after 2 s. The checks fall at about 1.5 s, with the ad still up, and at about
// 2.1 s, with it gone.
TEST_P(SandboxFullScreen, ShownAdCoversTheGameUntilItsViewerClosesIt) {
    viewer(sb::ViewerAction::Close, 2.0);
    loadInterstitial();
    // Read before the show, because the cover mutes the game and must later restore this very
    // value rather than a fixed one.
    const float volume = engine::Application::listenerVolume();
    driver->showInterstitial();
    EXPECT_FALSE(engine::Application::isCovered());  // not inside the call
    stepFrames(1);
    ASSERT_TRUE(sb::AdScreen::fullScreen());
    EXPECT_EQ(sb::AdScreen::fullScreen()->network, GetParam());
    EXPECT_EQ(sb::AdScreen::fullScreen()->kind, sb::AdKind::Interstitial);
    EXPECT_TRUE(engine::Application::isCovered());
    EXPECT_EQ(engine::Application::listenerVolume(), 0.0f);
    // One pause and no more, even though the cover lasts for many frames.
    EXPECT_EQ(probe->pauses, std::vector<bool>{true});

    // Taken once the cover is up, so frames from before it do not blur the comparison.
    const int updates = probe->updates;
    stepReal(1.5);
    EXPECT_EQ(probe->updates, updates);  // no game frames behind the ad
    ASSERT_TRUE(sb::AdScreen::fullScreen());

    stepReal(0.6);
    EXPECT_FALSE(sb::AdScreen::fullScreen());
    EXPECT_FALSE(engine::Application::isCovered());
    EXPECT_EQ(engine::Application::listenerVolume(), volume);
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    // Gives the game frames in which to run again. The count must now move on from where it stood
    // behind the ad.
    stepFrames(2);
    EXPECT_GT(probe->updates, updates);
}

// A failed show still covers the game, for one frame, without an ad on screen. The pause hooks
// must come as a pair even then, or the game would stay paused.
TEST_P(SandboxFullScreen, ShowThatFailsCoversForOneFrameAndUncoversAgain) {
    sb::SandboxSettings s = settings(1.0, 0.1);
    // The load itself still fills, so the ad becomes ready and the failure comes from showing it.
    s.network(GetParam()).adUnits[driver->interstitialUnit()].failShow = true;
    sb::Sandbox::configure(s);
    loadInterstitial();
    driver->showInterstitial();
    stepFrames(1);
    EXPECT_TRUE(engine::Application::isCovered());
    EXPECT_FALSE(sb::AdScreen::fullScreen());
    stepFrames(1);
    EXPECT_FALSE(engine::Application::isCovered());
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(recorded(GetParam(), sb::AdEventKind::Viewer), std::vector<std::string>{"showFailed"});
    // Looks for a late second cover after the failure has been dealt with.
    stepReal(1.0);
    EXPECT_FALSE(engine::Application::isCovered());
    if (GetParam() == Network::UnityAds) {
        EXPECT_EQ(driver->counts->failed, 1);  // its finish callback says Failed
    }
}

// The viewer finishes the video after 1 s, earlier than its own countdown would. Both ways of
// ending must not pay together.
TEST_P(SandboxFullScreen, RewardedVideoWatchedToTheEndPaysOnce) {
    viewer(sb::ViewerAction::Complete, 1.0);
    loadRewarded();
    driver->showRewarded();
    stepFrames(1);
    ASSERT_TRUE(sb::AdScreen::fullScreen());
    EXPECT_EQ(sb::AdScreen::fullScreen()->kind, sb::AdKind::RewardedVideo);
    stepReal(1.5);
    EXPECT_FALSE(sb::AdScreen::fullScreen());
    EXPECT_FALSE(engine::Application::isCovered());
    // Steps through a full video length, so a countdown still running in the background would
    // reach its end here and pay a second time.
    stepReal(sb::Sandbox::settings().rewardedVideoSeconds);  // nothing more comes later
    // Not every driver hears about rewards. For the others, the viewer record below has to be
    // enough.
    if (driver->reportsRewards()) {
        EXPECT_EQ(driver->counts->rewards, 1);
    }
    EXPECT_EQ(driver->counts->skipped, 0);
    EXPECT_EQ(recorded(GetParam(), sb::AdEventKind::Viewer), std::vector<std::string>{"complete"});
}

TEST_P(SandboxFullScreen, RewardedVideoSkippedPaysNothing) {
    viewer(sb::ViewerAction::Skip, 1.0);
    loadRewarded();
    driver->showRewarded();
    stepReal(1.5);
    EXPECT_FALSE(sb::AdScreen::fullScreen());
    EXPECT_FALSE(engine::Application::isCovered());
    // As in the test before, this outlasts the countdown, which must not pay after a skip.
    stepReal(sb::Sandbox::settings().rewardedVideoSeconds);
    EXPECT_EQ(driver->counts->rewards, 0);
    // Unity Ads is the one network whose driver is expected to count the skip here. For the
    // others, the missing reward is what is checked.
    if (GetParam() == Network::UnityAds) {
        EXPECT_EQ(driver->counts->skipped, 1);
    }
}

TEST_P(SandboxFullScreen, ClosingARewardedVideoBeforeItsEndIsASkip) {
    // At 1 s the countdown is still running. Once it has run out the reward is due whatever the
    // viewer does, so the delay must stay shorter than the video.
    viewer(sb::ViewerAction::Close, 1.0);
    loadRewarded();
    driver->showRewarded();
    stepReal(2.0);
    EXPECT_FALSE(sb::AdScreen::fullScreen());
    EXPECT_EQ(driver->counts->rewards, 0);
}

INSTANTIATE_TEST_SUITE_P(AllNetworks, SandboxFullScreen, ::testing::ValuesIn(sb::allNetworks), networkTestName);

class SandboxScreen : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        sb::Sandbox::configure(settings(1.0, 0.1));
        // No automatic viewer: an ad stays up until the test calls AdScreen itself. A test that
        // wants a viewer sets one again.
        viewer(sb::ViewerAction::None, 0.0);
    }
};

// Separates the end of the video from the closing of the ad. The reward belongs to the first, and
// the ad stays on screen until the second.
TEST_F(SandboxScreen, RewardedCountdownRunsOutAndPaysWhileTheVideoWaitsForItsViewer) {
    auto driver = makeDriver(Network::AdMob, owner);
    driver->loadRewarded();
    ASSERT_TRUE(stepUntil([&] { return driver->rewardedReady(); }));
    driver->showRewarded();
    stepReal(2.0);
    ASSERT_TRUE(sb::AdScreen::fullScreen());
    const double length = sb::Sandbox::settings().rewardedVideoSeconds;
    EXPECT_EQ(sb::AdScreen::fullScreen()->videoSeconds, length);
    // The tolerance of 0.05 s is three frames at 60 per second, which makes room for the frame in
    // which the ad appears.
    EXPECT_NEAR(sb::AdScreen::fullScreen()->remainingSeconds, length - 2.0, 0.05);
    EXPECT_FALSE(sb::AdScreen::fullScreen()->completed);
    EXPECT_EQ(driver->counts->rewards, 0);

    // Together with the 2 s above this is 2 s more than the video lasts, so the remaining time
    // must stop at 0 and not turn negative.
    stepReal(length);
    ASSERT_TRUE(sb::AdScreen::fullScreen());  // nobody closed it
    EXPECT_TRUE(sb::AdScreen::fullScreen()->completed);
    EXPECT_EQ(sb::AdScreen::fullScreen()->remainingSeconds, 0.0);
    EXPECT_EQ(driver->counts->rewards, 1);
    EXPECT_TRUE(engine::Application::isCovered());

    sb::AdScreen::close();  // what a player does in the windowed backend
    EXPECT_FALSE(sb::AdScreen::fullScreen());
    stepFrames(2);
    // Closing a completed video must not pay again.
    EXPECT_EQ(driver->counts->rewards, 1);
    EXPECT_FALSE(engine::Application::isCovered());
}

// The show requested first wins, and the second fails with its own cover and uncover. Those must
// cancel out, or the game would stay covered after the first ad closes.
TEST_F(SandboxScreen, SecondFullScreenAdFailsWhileOneIsUpAndTheCoverStaysBalanced) {
    auto admob = makeDriver(Network::AdMob, owner);
    auto unity = makeDriver(Network::UnityAds, owner);
    admob->loadInterstitial();
    unity->loadInterstitial();
    ASSERT_TRUE(stepUntil([&] { return admob->interstitialReady() && unity->interstitialReady(); }));
    admob->showInterstitial();
    unity->showInterstitial();
    // The failing show needs two frames, one to cover and one to uncover again.
    stepFrames(2);
    ASSERT_TRUE(sb::AdScreen::fullScreen());
    EXPECT_EQ(sb::AdScreen::fullScreen()->network, Network::AdMob);
    EXPECT_EQ(unity->counts->failed, 1);
    sb::AdScreen::close();
    // Checked without stepping a frame: closing lifts the cover at once.
    EXPECT_FALSE(engine::Application::isCovered());
}

TEST_F(SandboxScreen, ClicksReachTheShownAdsHandlers) {
    platform::admob::InterstitialAd ad("inter");
    std::vector<std::string> heard;
    ad.onAdOpening = [&] { heard.push_back("opening"); };
    ad.onAdLeavingApplication = [&] { heard.push_back("leaving"); };
    ad.onAdClosed = [&] { heard.push_back("closed"); };
    ad.loadAd(platform::admob::AdRequest::Builder().build());
    stepReal(0.5);
    ad.show();
    stepFrames(2);
    sb::AdScreen::click();
    EXPECT_EQ(heard, std::vector<std::string>{"opening"});  // the click is heard in a later frame
    // Delivers the click before the ad is closed, so "leaving" is heard ahead of "closed".
    stepFrames(1);
    sb::AdScreen::close();
    stepFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"opening", "leaving", "closed"}));
}

// An AdMob banner appears as soon as its load fills, without a call to show. Hiding keeps its
// entry and clears `visible`, while destroying removes the entry.
TEST_F(SandboxScreen, AdMobBannerShowsItselfOnLoadThenFollowsHideAndShow) {
    using namespace platform::admob;
    BannerView banner("banner-unit", AdSize::SmartBanner, AdPosition::Top);
    BannerView big("big-unit", AdSize::MediumRectangle, AdPosition::TopRight);
    banner.loadAd(AdRequest::Builder().build());
    big.loadAd(AdRequest::Builder().build());
    EXPECT_TRUE(sb::AdScreen::banners().empty());
    stepReal(0.5);
    // This is a copy, good for the first look. After hide, show and destroy the test asks for the
    // list again, as the copy would not change.
    auto banners = sb::AdScreen::banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].adUnit, "banner-unit");
    EXPECT_TRUE(banners[0].fullWidth);
    EXPECT_EQ(banners[0].height, 50);
    EXPECT_EQ(banners[0].position, sb::BannerPosition::Top);
    EXPECT_TRUE(banners[0].visible);
    EXPECT_EQ(banners[1].width, 300);
    EXPECT_EQ(banners[1].height, 250);
    EXPECT_EQ(banners[1].position, sb::BannerPosition::TopRight);

    banner.hide();
    EXPECT_FALSE(sb::AdScreen::banners()[0].visible);
    banner.show();
    EXPECT_TRUE(sb::AdScreen::banners()[0].visible);
    banner.destroy();
    // With the first banner gone, the remaining one moves up to index 0.
    ASSERT_EQ(sb::AdScreen::banners().size(), 1u);
    EXPECT_EQ(sb::AdScreen::banners()[0].adUnit, "big-unit");
}

// Unlike the AdMob banner, this one is not put on screen by its load. It needs a show, which
// returns false as long as nothing is loaded.
TEST_F(SandboxScreen, AudienceBannerStaysHiddenUntilShownAtItsOffset) {
    using namespace platform::audience;
    AdView banner("fb-banner", AdSize::BannerHeight50);
    banner.registerWith(owner);
    bool loaded = false;
    banner.onLoaded = [&] { loaded = true; };
    EXPECT_FALSE(banner.show(0.0));  // nothing loaded yet
    banner.loadAd();
    ASSERT_TRUE(stepUntil([&] { return loaded; }));
    EXPECT_TRUE(sb::AdScreen::banners().empty());
    // A 1920-pixel-high screen at three pixels per display unit: the bottom is at 640 - 50.
    EXPECT_DOUBLE_EQ(AdUtility::convert(1920.0), 640.0);
    // The offset is measured from the top in display units: 640 - 50 = 590 leaves exactly the
    // banner's height below it.
    EXPECT_TRUE(banner.show(AdUtility::convert(1920.0) - 50.0));
    ASSERT_EQ(sb::AdScreen::banners().size(), 1u);
    EXPECT_EQ(sb::AdScreen::banners()[0].position, sb::BannerPosition::Offset);
    EXPECT_DOUBLE_EQ(sb::AdScreen::banners()[0].offsetY, 590.0);
    EXPECT_TRUE(sb::AdScreen::banners()[0].visible);
    banner.dispose();
    EXPECT_TRUE(sb::AdScreen::banners().empty());
}

TEST_F(SandboxScreen, UnityBannerReportsShowAndHideAndUnloadTakesItAway) {
    using platform::unityads::Advertisement;
    // Has to come before the banner load, which otherwise reports an error, as the next test
    // shows.
    Advertisement::initialize("1234567", false);
    std::vector<std::string> heard;
    Advertisement::Banner::load(
        "banner", {[&] { heard.push_back("loaded"); }, [&](const std::string& m) { heard.push_back("error " + m); }});
    ASSERT_TRUE(stepUntil([] { return Advertisement::isReady("banner"); }));
    Advertisement::Banner::show("banner", {[&] { heard.push_back("shown"); }, [&] { heard.push_back("hidden"); }});
    ASSERT_EQ(sb::AdScreen::banners().size(), 1u);
    EXPECT_EQ(sb::AdScreen::banners()[0].position, sb::BannerPosition::Bottom);
    // Lets the "shown" report arrive before the banner is hidden, so the order of the reports is
    // clear.
    stepFrames(1);
    Advertisement::Banner::hide();
    // The plain hide keeps the banner loaded and listed. The call with `true` below unloads it, so
    // it leaves the list and is no longer ready.
    EXPECT_FALSE(sb::AdScreen::banners()[0].visible);
    stepFrames(1);
    Advertisement::Banner::hide(true);  // already hidden: no second hide report
    stepFrames(1);
    EXPECT_TRUE(sb::AdScreen::banners().empty());
    EXPECT_FALSE(Advertisement::isReady("banner"));
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "shown", "hidden"}));
}

TEST_F(SandboxScreen, UnityBannerLoadBeforeInitialisingFails) {
    std::string error;
    // The success callback is left empty, which is allowed. The error is still empty right after
    // the call, because the failure is reported in the next frame.
    platform::unityads::Advertisement::Banner::load("banner", {{}, [&](const std::string& m) { error = m; }});
    EXPECT_EQ(error, "");
    stepFrames(1);
    EXPECT_EQ(error, "Unity Ads is not initialized");
}

// The first showAd has to load and so puts nothing up at once. The later one finds the banner
// loaded and moves and shows it within the call.
TEST_F(SandboxScreen, AppLovinBannerLoadsOnFirstShowAndMovesWithTheNextOne) {
    using platform::applovin::AdPosition;
    using platform::applovin::AppLovin;
    auto driver = makeDriver(Network::AppLovin, owner);  // initialised, receiving events
    AppLovin::showAd(AdPosition::Center, AdPosition::Bottom);
    EXPECT_TRUE(sb::AdScreen::banners().empty());
    stepReal(0.5);
    ASSERT_EQ(sb::AdScreen::banners().size(), 1u);
    EXPECT_EQ(sb::AdScreen::banners()[0].position, sb::BannerPosition::Bottom);
    EXPECT_TRUE(sb::AdScreen::banners()[0].visible);
    // The driver was not asked to load anything, so this one report belongs to the banner.
    EXPECT_EQ(driver->counts->loaded, 1);  // "LOADED"
    // Hiding keeps the banner loaded, which is why the next showAd needs no load and the count
    // stays at 1.
    AppLovin::hideAd();
    EXPECT_FALSE(sb::AdScreen::banners()[0].visible);
    AppLovin::showAd(AdPosition::Center, AdPosition::Top);
    EXPECT_EQ(sb::AdScreen::banners()[0].position, sb::BannerPosition::Top);
    EXPECT_TRUE(sb::AdScreen::banners()[0].visible);
    stepReal(0.5);
    EXPECT_EQ(driver->counts->loaded, 1);  // shown again without a new load
}

// Loading fills in the fields, but the ad counts as on screen only after its views are registered.
TEST_F(SandboxScreen, NativeAdIsOnScreenWithItsFieldsOnceRegisteredForInteraction) {
    using namespace platform::audience;
    NativeAd ad("fb-native");
    ad.registerWith(owner);
    std::vector<std::string> heard;
    ad.onLoaded = [&] { heard.push_back("loaded"); };
    ad.onLoggedImpression = [&] { heard.push_back("impression"); };
    ad.onClicked = [&] { heard.push_back("clicked"); };
    ad.loadAd();
    EXPECT_EQ(ad.advertiserName(), "");
    ASSERT_TRUE(stepUntil([&] { return !heard.empty(); }));
    // The expected texts are taken from the settings in force, so changing the defaults does not
    // break the test.
    const sb::NativeAdContent content = sb::Sandbox::settings().nativeAd;
    EXPECT_EQ(ad.advertiserName(), content.advertiserName);
    EXPECT_EQ(ad.callToAction(), content.callToAction);
    EXPECT_TRUE(sb::AdScreen::nativeAds().empty());

    // Three rectangles go in, and the same number of clickable areas must come out below.
    ad.registerViewsForInteraction({{0, 0, 300, 150}, {0, 160, 300, 40}, {10, 10, 40, 40}});
    AdChoices adChoices;
    // Binds the AdChoices element to the ad, which gives it the link and sets `adChoicesBound` on
    // the ad on screen.
    adChoices.setAd(ad);
    EXPECT_EQ(adChoices.linkUrl(), content.adChoicesLink);
    auto natives = sb::AdScreen::nativeAds();
    ASSERT_EQ(natives.size(), 1u);
    EXPECT_EQ(natives[0].content.body, content.body);
    EXPECT_EQ(natives[0].content.sponsoredLabel, content.sponsoredLabel);
    EXPECT_EQ(natives[0].content.socialContext, content.socialContext);
    EXPECT_TRUE(natives[0].adChoicesBound);
    EXPECT_EQ(natives[0].clickableAreas.size(), 3u);

    sb::AdScreen::clickNative(natives[0].id);
    stepFrames(1);
    // The impression is heard once and ahead of the click, although the click was made before a
    // frame had passed since the registration.
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "impression", "clicked"}));
    ad.dispose();
    EXPECT_TRUE(sb::AdScreen::nativeAds().empty());
}

TEST_F(SandboxScreen, StartAppSplashIsShownWhenItFillsAndClosedByTheViewer) {
    // Overrides the fixture's idle viewer, as this test wants the splash closed for it.
    viewer(sb::ViewerAction::Close, 1.0);
    platform::startapp::StartAppWrapper::showSplash();
    // The splash has no separate load call. It fills after 0.1 s and is then shown by itself, so
    // 0.3 s finds it up, and one more second takes it past the viewer's close.
    stepReal(0.3);
    ASSERT_TRUE(sb::AdScreen::fullScreen());
    EXPECT_EQ(sb::AdScreen::fullScreen()->kind, sb::AdKind::Splash);
    EXPECT_TRUE(engine::Application::isCovered());
    stepReal(1.0);
    EXPECT_FALSE(sb::AdScreen::fullScreen());
    EXPECT_FALSE(engine::Application::isCovered());
}

}  // namespace
