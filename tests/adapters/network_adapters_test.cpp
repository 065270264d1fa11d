// The Unity Ads, Chartboost, StartApp and AppLovin adapters over their sandbox SDKs.
#include <gtest/gtest.h>

#include <algorithm>

#include "adapters/applovin/applovin_main_menu.h"
#include "adapters/chartboost/ads_chartboost_controller.h"
#include "adapters/startapp/ads_startapp_ad_controller.h"
#include "adapters/unity/ads_unity_ads_controller.h"
#include "adapters/unity/unity_banner.h"
#include "platform/sandbox/unity_ads.h"
#include "tests/mediation/mediation_fixture.h"

namespace mediation_test {
namespace {

using Strings = std::vector<std::string>;

class NetworkAdapterTest : public MediationTest {
protected:
    // Counts over the whole test, start-up included, so a test that wants the effect of one step
    // has to compare with a count taken before it.
    static std::size_t count(sb::Network network, std::string_view operation) {
        return sdkCalls(network, operation).size();
    }
};

// ---- Unity Ads ---------------------------------------------------------------------------

TEST_F(NetworkAdapterTest, UnityVideoShowsOnTheFirstFrameItIsReady) {
    // A short gap between fetches lets the video arrive within the frames stepped below.
    sandbox_.network(sb::Network::UnityAds).refetchSeconds = 0.5;
    sb::Sandbox::configure(sandbox_);
    createAdManager();  // the first fetch did not fill
    ASSERT_FALSE(AdsUnityAdsController::instance->is_unityrewardvideo_Available());
    // Asked for while nothing is ready, so the controller has to wait and show the video later by
    // itself; the placement can fill only from the next line on.
    AdsUnityAdsController::instance->ShowRewardedAd();
    fill(sb::Network::UnityAds, "rewardedVideo");
    bool shown = false;
    // The limit ends the test if the video is never shown; otherwise the loop stops on the frame
    // whose show call is recorded.
    for (int frame = 0; frame < 200 && !shown; ++frame) {
        stepFrames(1);
        shown = count(sb::Network::UnityAds, "ShowAdPlacementContent.show") > 0;
        // Ready at the end of a frame without having been shown: the routine missed a frame.
        if (!shown) {
            ASSERT_FALSE(platform::unityads::Monetization::isReady("rewardedVideo")) << "frame " << frame;
        }
    }
    EXPECT_TRUE(shown);
}

class UnityRewardResult : public NetworkAdapterTest, public ::testing::WithParamInterface<bool> {};

// Watched to its end: its line, then the reward; skipped: its line and nothing paid.
TEST_P(UnityRewardResult, PaysOnlyAFinishedVideo) {
    const bool watched = GetParam();
    sandbox_.rewardedVideoSeconds = 0.3;
    fill(sb::Network::UnityAds, "rewardedVideo");
    createAdManager();
    sb::AdScreen::setViewer({watched ? sb::ViewerAction::Complete : sb::ViewerAction::Skip, 0.1});
    forget();
    AdsUnityAdsController::instance->ShowRewardedAd();
    stepReal(2.0);
    const Strings lines = debugLines();
    const char* expected = watched ? "The unity reward ad was successfully shown."
                                   : "The unity reward ad was skipped before reaching the end.";
    const auto line = std::find(lines.begin(), lines.end(), expected);
    ASSERT_NE(line, lines.end()) << expected;
    const auto reward = std::find(lines.begin(), lines.end(), "Manager Controller Give Reward.");
    EXPECT_EQ(countLine("Manager Controller Give Reward."), watched ? 1 : 0);
    // For a skipped video reward is lines.end(), so the order is compared just for a watched one.
    if (watched) {
        EXPECT_LT(line, reward);
    }
}

INSTANTIATE_TEST_SUITE_P(Watched, UnityRewardResult, ::testing::Bool());

// Takes the flag through a failed load, a load that fills and a show; it turns true with the show,
// not with the load.
TEST_F(NetworkAdapterTest, UnityBannerFlagFollowsItsCallbacks) {
    createAdManager();
    UnityBanner& banner = *UnityBanner::BannerAds_ins;
    // Set by hand, so that the failed load has something to clear.
    controller().is_unitybanner = true;
    banner.LoadBanner();  // fails: no fill
    settle();
    EXPECT_TRUE(logged("unityBannerLoad error"));
    EXPECT_FALSE(controller().is_unitybanner);
    fill(sb::Network::UnityAds, "banner");
    banner.LoadBanner();
    settle();
    EXPECT_TRUE(logged("unityBannerLoad"));
    EXPECT_FALSE(controller().is_unitybanner);  // loaded is not shown
    controller().show_netowrk_banner_Unity();   // not yet shown: asks for a load
    banner.ShowUnityBanner();
    stepReal(1.5);
    EXPECT_TRUE(banner.unitybannershow);
    EXPECT_TRUE(logged("unityBannerShow"));
    EXPECT_TRUE(controller().is_unitybanner);
}

// ---- Chartboost --------------------------------------------------------------------------

TEST_F(NetworkAdapterTest, ChartboostCachesOnlyWhatItDoesNotHold) {
    fill(sb::Network::Chartboost, "interstitial");
    createAdManager();
    ASSERT_TRUE(AdsChartboostController::instance->is_Chartboost_interestAvailable());
    forget();
    // The start-up has already made the adapter cache, so the count is compared with its value
    // here rather than with 0.
    const std::size_t caches = count(sb::Network::Chartboost, "Chartboost.cacheInterstitial");
    AdsChartboostController::instance->casheinstertital();
    // An ad is held, so the call writes these two lines and asks the SDK for nothing.
    EXPECT_EQ(debugLines(), (Strings{" cache chartboost Called", " NO CACHE"}));
    EXPECT_EQ(count(sb::Network::Chartboost, "Chartboost.cacheInterstitial"), caches);
}

// ---- StartApp ----------------------------------------------------------------------------

TEST_F(NetworkAdapterTest, DisabledStartAppIsNeverAskedAnything) {
    // Set before the manager is created, so that the start-up requests are held back too.
    MarquonAds::AD_DisableStartApp = true;
    // Both kinds could fill, so the lack of an available page comes from the switch and not from
    // an empty network.
    fill(sb::Network::StartApp, "fullpage");
    fill(sb::Network::StartApp, "rewardedVideo");
    createAdManager();
    AdsStartappAdController& startApp = *AdsStartappAdController::instance;
    startApp.request_interstad();
    startApp.show_interestitialad();
    startApp.request_rewardvideoad();
    startApp.show_rewardad();
    // These two enter through the mediation controller instead of the adapter, and they must not
    // reach the SDK either.
    controller().Load_BuitinInstertitial_real();
    controller().Load_BuiltinVideo();
    settle();
    EXPECT_EQ(count(sb::Network::StartApp, "StartAppWrapper.loadAd"), 0u);
    EXPECT_EQ(count(sb::Network::StartApp, "StartAppWrapper.showAd"), 0u);
    EXPECT_FALSE(startApp.is_interstAvailable);
}

TEST_F(NetworkAdapterTest, ShownStartAppPageStaysAvailableUntilTheNextLoadReports) {
    fill(sb::Network::StartApp, "fullpage");
    createAdManager();
    AdsStartappAdController& startApp = *AdsStartappAdController::instance;
    ASSERT_TRUE(startApp.is_interstAvailable);
    // The first page has loaded by now. From here on a load fails, so the page requested after the
    // show is the one that clears the flag.
    fill(sb::Network::StartApp, "fullpage", false);
    startApp.show_interestitialad();  // shows, then loads the next page at once
    // The flag answers for the last load that reported. The next load is still on its way, so the
    // flag stays true until its failure arrives.
    EXPECT_TRUE(startApp.is_interstAvailable);
    settle();
    EXPECT_FALSE(startApp.is_interstAvailable);
    EXPECT_TRUE(logged("Ad failed to receive"));
}

// ---- AppLovin ----------------------------------------------------------------------------

TEST_F(NetworkAdapterTest, ApplovinBannerEventsCountOnlyWhileItIsOnScreen) {
    createAdManager();
    ApplovinMainMenu& applovin = *ApplovinMainMenu::ApplovinMainMenu_ins;
    // bannershow is not set yet, so this event is ignored although it says loaded.
    applovin.onAppLovinEventReceived("LOADED");
    EXPECT_FALSE(controller().is_ApLovinbaner);
    fill(sb::Network::AppLovin, "banner");
    AdsUtils::BannerPos = "top";
    // ShowBanner() sets bannershow, which is what lets the later "LOADED" event count.
    applovin.ShowBanner();
    EXPECT_TRUE(applovin.bannershow);
    EXPECT_EQ(sdkCalls(sb::Network::AppLovin, "AppLovin.showAd"), Strings{"center"});
    settle();  // the banner's load reports "LOADED" to the receiver of the boot's scene
    EXPECT_TRUE(controller().is_ApLovinbaner);
    // The banner is still on screen, so the failure event is heeded and clears the flag that
    // "LOADED" set.
    applovin.onAppLovinEventReceived("LOADFAILED");
    EXPECT_FALSE(controller().is_ApLovinbaner);
}

}  // namespace
}  // namespace mediation_test
