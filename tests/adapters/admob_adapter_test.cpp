/*
 * Checks the AdMob adapter against the sandbox SDK, which records the calls made to it and holds
 * the ads on screen. A test chooses which ad units fill, creates the ad manager, calls the
 * adapter, steps time so that loads can report, and then compares recorded calls, views, flags and
 * log lines. Order matters: the adapter sends its first requests on its first frame, so settings
 * meant for them have to be in place before the manager is created.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "adapters/admob/admob_native_fallback.h"
#include "sdk/admob_banner_seam.h"
#include "tests/mediation/mediation_fixture.h"
#include "tests/support/named_cases.h"

namespace mediation_test {
namespace {

using platform::admob::AdPosition;
using testing_support::PrintTo;
using Strings = std::vector<std::string>;

class AdmobTest : public MediationTest {
protected:
    // The SDK calls made since the last forgetSdk(), as "Type.operation(first argument)".
    Strings sdkCalls() const {
        Strings out;
        const auto all = sb::AdRecord::of(sb::Network::AdMob, sb::AdEventKind::Call);
        for (std::size_t i = sdkStart_; i < all.size(); ++i)
            out.push_back(all[i].name + "(" + (all[i].args.empty() ? "" : all[i].args[0]) + ")");
        return out;
    }
    // Moves the starting index and erases nothing, so the fixture's admobCalls() still sees the
    // calls made before this point.
    void forgetSdk() { sdkStart_ = sb::AdRecord::of(sb::Network::AdMob, sb::AdEventKind::Call).size(); }

    // Returns a copy of the first view with this ad unit, so its visible flag is that of the
    // moment of the call; tests call again after each change. Empty when the unit has no view.
    static std::optional<sb::BannerAd> banner(std::string_view adUnit) {
        for (const sb::BannerAd& b : sb::AdScreen::banners())
            if (b.adUnit == adUnit) return b;
        return std::nullopt;
    }

private:
    std::size_t sdkStart_ = 0;
};

TEST_F(AdmobTest, StartRequestsVideoInterstitialAndNormalBannerInThatOrder) {
    engine::createObject("AdsUtils")->addComponent<AdsUtils>();
    adapters::createAdManager({});
    EXPECT_TRUE(sdkCalls().empty());  // created and registered; nothing asked before it starts
    stepFrames(1);
    EXPECT_EQ(sdkCalls(), (Strings{"RewardBasedVideoAd.loadAd(admob-video)", "InterstitialAd.create(admob-inter)",
                                   "InterstitialAd.loadAd(admob-inter)", "BannerView.create(admob-normal-banner)",
                                   "BannerView.loadAd(admob-normal-banner)"}));
    EXPECT_EQ(AdsManagerMainMenu::instance->object().name(), adapters::kAdManagerName);
}

TEST_F(AdmobTest, WithoutFillAdmobServesNothing) {
    // Set before the manager exists, because its start-up requests must meet the gate too.
    MarquonAds::AdmobFill = false;
    fill(kInter);
    fill(kBigBanner);
    createAdManager();
    admob().request_interestitial();
    admob().request_rewardvideo();
    admob().request_normal_banner();
    admob().request_smart_banner();
    admob().request_Big_banner();
    admob().request_nativead();
    settle();
    EXPECT_TRUE(sdkCalls().empty());
    EXPECT_FALSE(admob().check_interestitialAdmob);
    // The big banner's show and hide are not gated; with no view they only mark and log.
    admob().show_Big_banner();
    admob().hide_Big_banner();
    EXPECT_TRUE(AdsManagerMainMenu::IsBigBannerShowing);
    EXPECT_TRUE(logged("hide big banner"));
}

// One starting state of the two selector flags and the units that follow from it. A flag that is
// already true skips its unit: check1 stands for the custom unit, check2 for the high one.
struct ChainCase {
    const char* name;
    bool check1 = false, check2 = false;
    Strings adUnits = {};  // the interstitials created, in order, until the chain stops
};

class FailureChain : public AdmobTest, public ::testing::WithParamInterface<ChainCase> {};

// Each failed load asks for the next unit. With both flags false the custom unit fails first, then
// the high one, then "admob-inter", whose failure ends the chain.
TEST_P(FailureChain, WalksTheSelectorThenStops) {
    const ChainCase& c = GetParam();
    createAdManager();  // AdMob fills nothing: the start-up request failed at AdmobInterID
    admob().check1 = c.check1;
    admob().check2 = c.check2;
    // The start-up request is already in the record, so the units of this chain begin at this
    // index.
    const std::size_t before = admobCalls("InterstitialAd.create").size();
    admob().Request_AdmobInterestitial();
    // The longest chain here is three loads, one after another. Waiting longer than that gives a
    // wrong fourth request time to appear in the list.
    stepReal(5 * kLatency + 1.0);
    const Strings created = admobCalls("InterstitialAd.create");
    EXPECT_EQ(Strings(created.begin() + long(before), created.end()), c.adUnits);
    EXPECT_FALSE(admob().check_interestitialAdmob);
    // Both flags end true from all four starting states, so a further request with the flags left
    // alone would ask for "admob-inter" alone, as in FreshRequest.
    EXPECT_TRUE(admob().check1 && admob().check2);
}

INSTANTIATE_TEST_SUITE_P(
    Selectors, FailureChain,
    ::testing::Values(ChainCase{.name = "BothFalse",
                                .adUnits = {"admob-inter-custom", "admob-inter-high", "admob-inter"}},
                      ChainCase{.name = "FirstFalse", .check2 = true, .adUnits = {"admob-inter-custom", "admob-inter"}},
                      ChainCase{.name = "SecondFalse", .check1 = true, .adUnits = {"admob-inter-high", "admob-inter"}},
                      ChainCase{.name = "FreshRequest", .check1 = true, .check2 = true, .adUnits = {"admob-inter"}}),
    testing_support::caseName);

// The start-up request for the plain unit fails, since only the high one fills. The flags are then
// cleared so that the chain begins at the custom unit, fails there and loads the high one.
TEST_F(AdmobTest, ChainStopsAtTheFirstUnitThatFills) {
    fill(kInterHigh);
    createAdManager();
    admob().check1 = admob().check2 = false;
    admob().Request_AdmobInterestitial();
    stepReal(3 * kLatency + 0.5);
    EXPECT_TRUE(admob().check_interestitialAdmob);
    EXPECT_TRUE(logged("Interstitial_HandleAdLoaded event received."));
    EXPECT_EQ(admobCalls("InterstitialAd.create").back(), kInterHigh);
}

TEST_F(AdmobTest, ShowingWithNothingLoadedOnlyWritesItsLine) {
    createAdManager();
    forget();
    forgetSdk();
    admob().show_interestitial();
    EXPECT_EQ(debugLines(), Strings{"show Admob interestitial"});
    EXPECT_TRUE(sdkCalls().empty());
}

TEST_F(AdmobTest, ShownInterstitialIsReplacedByTheNextAtOnce) {
    fill(kInter);
    createAdManager();
    ASSERT_TRUE(admob().check_interestitialAdmob);
    forgetSdk();
    admob().show_interestitial();
    // Read before a frame is stepped: the four calls have to come from show_interestitial()
    // itself, and the show has to precede the destroy.
    EXPECT_EQ(sdkCalls(), (Strings{"InterstitialAd.show()", "InterstitialAd.destroy()",
                                   "InterstitialAd.create(admob-inter)", "InterstitialAd.loadAd(admob-inter)"}));
    stepFrames(2);
    ASSERT_TRUE(sb::AdScreen::fullScreen().has_value());  // destroying the shown one leaves it up
    settle();
    EXPECT_FALSE(sb::AdScreen::fullScreen().has_value());
    EXPECT_TRUE(admob().check_interestitialAdmob);  // the next one has loaded
}

// Loading and showing are separate: the start-up request loads the banner, but the view stays
// hidden until show_normal_banner(), while is_admobbaner already reports it to the controller.
TEST_F(AdmobTest, NormalBannerLoadedWhileNotWantedIsHiddenThenShownWithoutReload) {
    fill(kNormalBanner);
    createAdManager();
    ASSERT_TRUE(banner(kNormalBanner).has_value());
    EXPECT_FALSE(banner(kNormalBanner)->visible);
    EXPECT_TRUE(controller().is_admobbaner);
    admob().show_normal_banner();
    EXPECT_TRUE(banner(kNormalBanner)->visible);
    EXPECT_TRUE(admob().is_admobban_show);
    admob().request_normal_banner();  // loaded once: only shows the view
    EXPECT_EQ(admobCalls("BannerView.create").size(), 1u);
}

TEST_F(AdmobTest, FailedNormalBannerClearsTheControllerFlag) {
    fill(kNormalBanner);
    createAdManager();
    // The flag has to be true first, or finding it false after the failure would prove nothing.
    ASSERT_TRUE(controller().is_admobbaner);
    // A new view (after a failure elsewhere cleared checknormalbanner) that fails to load.
    admob().checknormalbanner = false;
    fill(kNormalBanner, false);
    admob().request_normal_banner();
    settle();
    EXPECT_FALSE(controller().is_admobbaner);
    EXPECT_FALSE(admob().is_admobban_show);
    EXPECT_TRUE(logged("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_EQ(sb::AdScreen::banners().size(), 0u);  // the old view was destroyed first
}

// The rewarded ad is a single shared SDK object. If each request attached its handlers again, one
// finished video would pay several times.
TEST_F(AdmobTest, RepeatedRewardedRequestsAttachTheHandlersOnce) {
    fill(kVideo);
    createAdManager();
    admob().request_rewardvideo();
    admob().check_VideoAdmob = false;  // as if shown elsewhere: each request goes to the SDK
    admob().request_rewardvideo();
    admob().request_rewardvideo();
    EXPECT_EQ(platform::admob::RewardBasedVideoAd::instance().onAdRewarded.size(), 1u);
    sb::AdScreen::setViewer({sb::ViewerAction::Complete, 0.1});
    forget();
    admob().showrewardvideo();
    stepReal(sb::Sandbox::settings().rewardedVideoSeconds + 1.0);
    EXPECT_EQ(countLine("onvideo give reward"), 1);
    EXPECT_EQ(countLine("Manager Controller Give Reward."), 1);
}

// The position words given to AdsUtils and the places expected for the views. An unset place means
// that the word matches none and leads to no view.
struct PositionCase {
    const char* name;
    const char* bannerPos = "";
    const char* bigBannerPos = "";
    std::optional<sb::BannerPosition> normal = {}, big = {};  // none: no view is created
};

class Positions : public AdmobTest, public ::testing::WithParamInterface<PositionCase> {};

// The words must reach the static AdsUtils::BannerPos before the adapter makes its normal banner
// on the first frame, so they are set on the component before the manager is created.
TEST_P(Positions, FollowAdsUtils) {
    const PositionCase& c = GetParam();
    fill(kNormalBanner);
    fill(kBigBanner);
    auto* utils = engine::createObject("AdsUtils")->addComponent<AdsUtils>();
    utils->BannerPosvalue = c.bannerPos;
    utils->BigBannerPosvalue = c.bigBannerPos;
    adapters::createAdManager({});
    stepFrames(1);
    EXPECT_EQ(AdsUtils::BannerPos, c.bannerPos);
    admob().request_Big_banner();
    settle();
    const auto normal = banner(kNormalBanner);
    const auto big = banner(kBigBanner);
    EXPECT_EQ(normal ? std::optional(normal->position) : std::nullopt, c.normal);
    EXPECT_EQ(big ? std::optional(big->position) : std::nullopt, c.big);
}

// For example, "left" puts the big banner at TopLeft, while "up" matches no place and leaves it
// without a view.
INSTANTIATE_TEST_SUITE_P(Table, Positions,
                         ::testing::Values(PositionCase{.name = "Defaults",
                                                        .bannerPos = "bottom",
                                                        .bigBannerPos = "left",
                                                        .normal = sb::BannerPosition::Bottom,
                                                        .big = sb::BannerPosition::TopLeft},
                                           PositionCase{.name = "TopRight",
                                                        .bannerPos = "top",
                                                        .bigBannerPos = "right",
                                                        .normal = sb::BannerPosition::Top,
                                                        .big = sb::BannerPosition::TopRight},
                                           PositionCase{
                                               .name = "Unlisted", .bannerPos = "middle", .bigBannerPos = "up"}),
                         testing_support::caseName);

TEST_F(AdmobTest, LoadedBigBannerTakesOverFromTheMediatedBanners) {
    fill(kNormalBanner);
    fill(kBigBanner);
    createAdManager();
    // The normal banner has to be visible first; it starts hidden after loading, and the check
    // that the big banner hid it would then pass by itself.
    admob().show_normal_banner();
    admob().request_Big_banner();
    settle();
    EXPECT_TRUE(logged("BigHandleAdLoaded event received."));
    EXPECT_TRUE(AdsManagerMainMenu::IsBigBannerShowing);
    EXPECT_FALSE(banner(kNormalBanner)->visible);
    EXPECT_TRUE(banner(kBigBanner)->visible);
    EXPECT_EQ(banner(kBigBanner)->width, 300);
}

// The native placements as the big banner's failure sees them.
struct NativePlacements : adapters::AdmobNativeFallback {
    // fbFailed is the answer the test chooses for audienceFailed(); admobFail, gifs and
    // readyRoutines record what the adapter did with the placements.
    bool admobFail = false, fbFailed = false;
    int gifs = 0, readyRoutines = 0;
    void setAdmobFail(bool failed) override { admobFail = failed; }
    bool audienceFailed() const override { return fbFailed; }
    void showGif() override { ++gifs; }
    engine::Routine ReadyToNative() override { return ready(this); }
    static engine::Routine ready(NativePlacements* self) {
        // The co_return makes this a coroutine although it waits for nothing. The count rises when
        // the body runs, and the object must still be alive then.
        ++self->readyRoutines;
        co_return;
    }
};

class BigBannerFailure : public AdmobTest, public ::testing::WithParamInterface<bool> {};

// With the Audience Network failed too the placements show their GIF; otherwise their
// ReadyToNative routine runs on the adapter's object.
TEST_P(BigBannerFailure, HandsOverToTheNativePlacements) {
    const bool fbFailed = GetParam();
    createAdManager();
    NativePlacements natives;
    natives.fbFailed = fbFailed;
    // The adapter finds the placements through this live slot, so the fake must be published
    // before the failed load reports.
    adapters::AdmobNativeFallback::live.publish(&natives);
    admob().request_Big_banner();
    settle();
    EXPECT_TRUE(natives.admobFail);
    EXPECT_FALSE(admob().checkbigbanner);
    EXPECT_EQ(natives.gifs, fbFailed ? 1 : 0);
    EXPECT_EQ(natives.readyRoutines, fbFailed ? 0 : 1);
    EXPECT_TRUE(logged("BigHandleFailedToReceiveAd event received with message: No fill"));
    // The fake is a local variable, so the slot must let go of it before it leaves scope.
    adapters::AdmobNativeFallback::live.withdraw(&natives);
}

INSTANTIATE_TEST_SUITE_P(FbFail, BigBannerFailure, ::testing::Bool());

TEST_F(AdmobTest, NativeExpressViews) {
    createAdManager();
    AdIDs::AdmobNative = "admob-native";
    struct Case {
        std::function<void()> request;
        const char* adUnit;
        int width, height;
    };
    const std::vector<Case> cases = {{[this] { admob().request_nativead(); }, "admob-native", 300, 250},
                                     {[this] { admob().request_nativead_large(); }, "admob-native", 320, 320},
                                     {[this] { admob().request_nativead_small(AdPosition::Top); }, "", 320, 150}};
    sandbox_.network(sb::Network::AdMob).fillProbability = 1.0;
    sb::Sandbox::configure(sandbox_);
    for (const Case& c : cases) {
        c.request();
        settle();
        const auto views = sb::AdScreen::banners();
        int natives = 0;
        for (const sb::BannerAd& b : views) {
            if (b.kind != "native express") continue;
            ++natives;
            EXPECT_EQ(b.adUnit, c.adUnit);
            EXPECT_EQ(b.width, c.width);
            EXPECT_EQ(b.height, c.height);
        }
        EXPECT_EQ(natives, 1);  // the previous view went
    }
    admob().destroy_nativead();
    for (const sb::BannerAd& b : sb::AdScreen::banners()) EXPECT_NE(b.kind, "native express");
}

// The SDK's test panel reaches the smart banner through its seam while the adapter lives.
TEST_F(AdmobTest, SdkPanelHidesTheSmartBannerThroughItsSeam) {
    fill(kSmartBanner);
    createAdManager();
    admob().request_smart_banner();
    settle();
    ASSERT_TRUE(banner(kSmartBanner) && banner(kSmartBanner)->visible);
    ASSERT_NE(sdk::AdmobBannerSeam::live.get(), nullptr);
    sdk::AdmobBannerSeam::live.get()->hidebanner();
    EXPECT_FALSE(banner(kSmartBanner)->visible);
    engine::destroy(&admob().object());
    stepFrames(1);
    // The adapter is published in three places, the seam, the instance and the adapter table, and
    // each must be empty once it is destroyed, or later callers would use a dead object.
    EXPECT_EQ(sdk::AdmobBannerSeam::live.get(), nullptr);
    EXPECT_EQ(AdsManagerMainMenu::instance, nullptr);
    EXPECT_EQ(mediation::AdAdapters::interstitial(mediation::AdNetwork::AdMob), nullptr);
    EXPECT_TRUE(sb::AdScreen::banners().empty());  // its views went with it
}

// A second ad manager takes over the live instance; the first, destroyed while its banner load
// is still on its way, is reached by none of its views' handlers (AddressSanitizer watches).
TEST_F(AdmobTest, DestroyedSecondAdapterIsReachedByNoHandler) {
    fill(kSmartBanner);
    createAdManager();
    // Taken before the second manager is created, because admob() returns the new live instance
    // afterwards.
    AdsManagerMainMenu& first = admob();
    adapters::createAdManager({});
    stepFrames(1);
    settle();
    AdsManagerMainMenu& second = admob();
    ASSERT_NE(&first, &second);
    forget();
    first.request_smart_banner();  // pending when its adapter goes
    engine::destroy(&first.object());
    stepFrames(1);
    settle();
    // The first adapter's destruction must not clear an instance that the second has taken over.
    EXPECT_EQ(AdsManagerMainMenu::instance, &second);
    ASSERT_TRUE(banner(kSmartBanner).has_value());  // the view loaded; no handler ran
    EXPECT_EQ(countLine("HandleAdLoaded event received."), 0);
    EXPECT_FALSE(second.checksmartbanner);
}

}  // namespace
}  // namespace mediation_test
