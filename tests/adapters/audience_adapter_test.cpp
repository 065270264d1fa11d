/*
 * Checks the Audience Network interstitial, rewarded-video and banner controllers over the sandbox
 * SDK. Interstitials and videos are requested through a family of three placement IDs, custom,
 * plain and all: a failed load asks for the next one, and a load that fills or the failure of the
 * last ends the chain. Tests mark a point in the call record with watch(), act, and read the IDs
 * requested since then with made(). Time has to be stepped for a load to report, so a list read at
 * once holds just the first ID of a new chain.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "adapters/audience/ads_fb_banner_controller.h"
#include "adapters/audience/ads_fb_interstitial_controller.h"
#include "adapters/audience/ads_fb_reward_video_controller.h"
#include "platform/device.h"
#include "tests/mediation/mediation_fixture.h"
#include "tests/support/named_cases.h"

namespace mediation_test {
namespace {

using testing_support::PrintTo;
using Strings = std::vector<std::string>;

const sb::Network kFb = sb::Network::AudienceNetwork;

class AudienceTest : public MediationTest {
protected:
    // The three accessors dereference the live instances without a check, so they are for use
    // after createAdManager().
    AdsFBInterstitialController& interstitial() { return *AdsFBInterstitialController::instance; }
    AdsFB_RewardVideoController& rewarded() { return *AdsFB_RewardVideoController::instance; }
    AdsFB_BannerController& banner() { return *AdsFB_BannerController::instance; }

    // The placement IDs of the objects of one kind made from now on ("InterstitialAd").
    void watch(const char* type) {
        type_ = std::string(type) + ".create";
        // Remembers how many creations of this type are already in the record; made() skips that
        // many. A second watch() replaces the first, so one type is followed at a time.
        made_ = sdkCalls(kFb, type_).size();
    }
    Strings made() const {
        const Strings all = sdkCalls(kFb, type_);
        return Strings(all.begin() + long(made_), all.end());
    }
    // Long enough for a whole chain of failures to report.
    void settleChain() { stepReal(4 * kLatency + 0.5); }

private:
    std::string type_;
    std::size_t made_ = 0;
};

// Taking the array by reference to exactly three elements makes a family of another size fail to
// compile. The order of the elements is the order of trying.
Strings ids(const std::string_view (&family)[3]) {
    return {std::string(family[0]), std::string(family[1]), std::string(family[2])};
}

// ---- Interstitial ID chain ---------------------------------------------------------------

struct ChainCase {
    const char* name;
    int selector = 0;
    std::string_view fills = "";  // the one ID that fills, if any
    Strings made = {};            // the interstitials requested, in order, until the chain stops
    bool loaded = false;
};

class InterstitialChain : public AudienceTest, public ::testing::WithParamInterface<ChainCase> {};

// The new request begins at the custom ID whatever the start-up chain left behind. In PlainFills
// that chain has already loaded the plain ID, yet LoadInterstitial() requests custom and plain
// again.
TEST_P(InterstitialChain, TriesCustomPlainAllThenStops) {
    const ChainCase& c = GetParam();
    if (!c.fills.empty()) fill(kFb, c.fills);
    createAdManager();  // the start-up chain of the default family has run out
    interstitial().fb_idSelector = c.selector;
    watch("InterstitialAd");
    interstitial().LoadInterstitial();
    settleChain();
    EXPECT_EQ(made(), c.made);
    EXPECT_EQ(interstitial().isLoaded, c.loaded);
    // A load that fills resets the chain; one that ran out leaves both steps set.
    EXPECT_EQ(interstitial().check1, !c.loaded);
    EXPECT_EQ(interstitial().check2, !c.loaded);
}

// Selector 1 picks the exit family, 2 the panel family, and 0 or 7 the default. AllFills requests
// the same three IDs as Panel, so it is the loaded state that tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    Families, InterstitialChain,
    ::testing::Values(
        ChainCase{.name = "Default", .selector = 0, .made = ids(kFbInter)},
        ChainCase{.name = "Exit", .selector = 1, .made = ids(kFbExit)},
        ChainCase{.name = "Panel", .selector = 2, .made = ids(kFbPanel)},
        ChainCase{.name = "OtherValueIsDefault", .selector = 7, .made = ids(kFbInter)},
        ChainCase{.name = "PlainFills",
                  .fills = kFbInter[1],
                  .made = {std::string(kFbInter[0]), std::string(kFbInter[1])},
                  .loaded = true},
        ChainCase{.name = "AllFills", .selector = 2, .fills = kFbPanel[2], .made = ids(kFbPanel), .loaded = true}),
    testing_support::caseName);

TEST_F(AudienceTest, InterstitialFailureLineNamesThePlacementAndTheError) {
    createAdManager();
    EXPECT_TRUE(logged("Interstitial ad failed to load with error:-fb-inter-custom-:No fill"));
    EXPECT_TRUE(logged("Interstitial ad failed to load with error:-fb-inter-all-:No fill"));
}

// The start-up chain fails on the custom ID and loads the plain one. Changing the selector then
// affects the next request only: the plain ad is shown while the panel family's custom ID is
// requested.
TEST_F(AudienceTest, SuccessAfterAFailureStartsTheNextChainAtTheCustomId) {
    fill(kFb, kFbInter[1]);
    createAdManager();
    ASSERT_TRUE(interstitial().isLoaded);
    interstitial().fb_idSelector = 2;  // the loaded ad keeps its ID
    EXPECT_EQ(interstitial().interID, kFbInter[1]);
    watch("InterstitialAd");
    interstitial().ShowInterstitial();
    EXPECT_TRUE(logged("show fb interestitial"));
    EXPECT_EQ(made(), Strings{std::string(kFbPanel[0])});
    stepFrames(2);
    ASSERT_TRUE(sb::AdScreen::fullScreen().has_value());
    EXPECT_EQ(sb::AdScreen::fullScreen()->adUnit, kFbInter[1]);
}

TEST_F(AudienceTest, ShowingWithNothingLoadedStartsAFreshChain) {
    createAdManager();
    forget();
    watch("InterstitialAd");
    interstitial().ShowInterstitial();
    EXPECT_EQ(countLine("show fb interestitial"), 0);
    EXPECT_EQ(made(), Strings{std::string(kFbInter[0])});
    EXPECT_EQ(countLine("DISPOSE"), 1);
}

// ---- Rewarded-video ID chain -------------------------------------------------------------

TEST_F(AudienceTest, RewardedChainTriesCustomPlainAllThenStops) {
    // Called before the manager is created, so that the start-up chain itself is what gets
    // recorded.
    watch("RewardedVideoAd");
    createAdManager();
    settleChain();
    EXPECT_EQ(made(), ids(kFbVideo));
    EXPECT_FALSE(rewarded().isLoaded);
    EXPECT_TRUE(logged("RewardedVideo ad failed to load with error: No fill"));
}

TEST_F(AudienceTest, ShowingARewardedVideoWithNothingLoadedRequestsTheCustomId) {
    createAdManager();
    watch("RewardedVideoAd");
    rewarded().ShowRewardedVideo();
    EXPECT_EQ(made(), Strings{std::string(kFbVideo[0])});
    stepFrames(2);
    EXPECT_FALSE(sb::AdScreen::fullScreen().has_value());
}

TEST_F(AudienceTest, CompletedVideoRewardsBeforeItsLine) {
    fill(kFb, kFbVideo[0]);
    sandbox_.rewardedVideoSeconds = 0.3;
    sb::Sandbox::configure(sandbox_);
    createAdManager();
    ASSERT_TRUE(rewarded().isLoaded);
    sb::AdScreen::setViewer({sb::ViewerAction::Complete, 0.1});
    forget();
    rewarded().ShowRewardedVideo();
    // The show itself clears the flag, before the video has ended.
    EXPECT_FALSE(rewarded().isLoaded);
    stepReal(2.0);
    const Strings lines = debugLines();
    const auto reward = std::find(lines.begin(), lines.end(), "Manager Controller Give Reward.");
    const auto complete = std::find(lines.begin(), lines.end(), "RewardedVideo ad complete");
    ASSERT_NE(reward, lines.end());
    // Both iterators point into the same copy of the log, so comparing them compares the positions
    // of the lines.
    EXPECT_LT(reward, complete);
    EXPECT_EQ(countLine("Manager Controller Give Reward."), 1);
    EXPECT_EQ(countLine("RewardedVideo ad Close"), 1);
}

// ---- Banner ------------------------------------------------------------------------------

TEST_F(AudienceTest, LoadedBannerIsNotRequestedAgain) {
    fill(kFb, kFbBanner);
    createAdManager();
    ASSERT_TRUE(controller().is_facebookbaner);
    watch("AdView");
    banner().loadbanner();
    EXPECT_TRUE(made().empty());
}

// The screen is 1920 pixels high at 3 pixels per display unit, which is 640 units; the banner is
// expected 50 units above that edge, at 590.
TEST_F(AudienceTest, BottomBannerIsPlacedByTheScreenHeightInDisplayUnits) {
    platform::DeviceSettings device = platform::Device::settings();
    device.screenHeightPixels = 1920;
    platform::Device::configure(device);
    sandbox_.pixelsPerDisplayUnit = 3.0;
    fill(kFb, kFbBanner);
    createAdManager();
    banner().showBanner();
    EXPECT_TRUE(banner().is_fb_bannershow);
    const Strings shows = sdkCalls(kFb, "AdView.show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_DOUBLE_EQ(std::stod(shows[0]), 590.0);
}

TEST_F(AudienceTest, HidingThroughMediationDisposesAndLoadsAFreshBanner) {
    fill(kFb, kFbBanner);
    createAdManager();
    banner().showBanner();
    watch("AdView");
    // One call does three things: it hides the banner, disposes of its view and requests a new
    // one, so the loaded flag stays false until that request reports.
    controller().hide_Banner();
    EXPECT_FALSE(banner().is_fb_bannershow);
    EXPECT_FALSE(controller().is_facebookbaner);  // until the new one loads
    EXPECT_EQ(made(), Strings{std::string(kFbBanner)});
    EXPECT_EQ(sdkCalls(kFb, "AdView.dispose").size(), 1u);
    controller().Load_Banner_Ad();  // before it loads: not found loaded, asked again (refused: in flight)
    EXPECT_FALSE(banner().is_fb_bannershow);
    settle();
    EXPECT_TRUE(controller().is_facebookbaner);
}

TEST_F(AudienceTest, ClickOnTheBannerAlsoHidesTheAdmobSmartBanner) {
    fill(kFb, kFbBanner);
    fill(kSmartBanner);
    createAdManager();
    admob().request_smart_banner();
    settle();
    banner().showBanner();
    stepFrames(1);
    // The views are told apart by ad unit here and followed by id afterwards; 0 means not found.
    int fbBanner = 0, smart = 0;
    for (const sb::BannerAd& b : sb::AdScreen::banners()) {
        if (b.adUnit == kFbBanner) fbBanner = b.id;
        if (b.adUnit == kSmartBanner) smart = b.id;
    }
    ASSERT_NE(fbBanner, 0);
    sb::AdScreen::clickBanner(fbBanner);
    stepFrames(2);
    EXPECT_TRUE(logged("Ad view clicked."));
    // The list is read afresh, since the check is about the state after the click.
    for (const sb::BannerAd& b : sb::AdScreen::banners()) {
        if (b.id == smart) {
            EXPECT_FALSE(b.visible);
        }
    }
}

}  // namespace
}  // namespace mediation_test
