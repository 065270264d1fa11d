/*
 * Checks the delayed interstitial request: AdCalling::showAd reports its event at once,
 * AdCallingHelper waits out the delay in real time, and the placement then goes through the
 * controller to AdMob or to the house fall-back. The fixture builds the helper first and the ad
 * manager second, with an AdMob interstitial already loaded, and then clears the records, so a
 * test sees just what its own call caused. Tests advance time with stepReal, which lets them look
 * shortly before and shortly after the moment a wait ends.
 */
#include <gtest/gtest.h>

#include "engine/time.h"
#include "mediation/ad_calling.h"
#include "mediation/ad_calling_helper.h"
#include "tests/mediation/mediation_fixture.h"
#include "tests/support/named_cases.h"

namespace mediation_test {
namespace {

using testing_support::PrintTo;
using Strings = std::vector<std::string>;

const std::string kDirect = "Direct Ad Calling Without Mopub";
const std::string kFromHelper = "*************Load_Instertitial from Helper**************";

class AdCallingTest : public MediationTest {
protected:
    void SetUp() override {
        MediationTest::SetUp();
        // The fill must be set before createAdManager, because the interstitial is requested while
        // the manager starts; the check of check_interestitialAdmob below depends on it.
        fill(kInter);
        helperObject = engine::createObject("AdCallingHelper");
        helperObject->addComponent<AdCallingHelper>();
        createAdManager();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // the helper pointer without checking it again.
        ASSERT_NE(AdCallingHelper::AdCallingHelper_ins, nullptr);
        ASSERT_TRUE(admob().check_interestitialAdmob);
        // Every placement's list holds AdMob alone, so each reaches the AdMob interstitial.
        for (int list : {0, 1, 2}) MarquonAds::setdata_orderstring(list, "admob");
        forget();
    }

    engine::Object* helperObject = nullptr;
};

// The delay runs in real time: a paused game (time scale 0) still gets its ad.
TEST_F(AdCallingTest, AsksForThePlacementAfterTheDelayInRealTimeWhilePaused) {
    engine::Time::setTimeScale(0.0);
    AdCalling::showAd("gp");
    EXPECT_EQ(debugLines(), (Strings{"*************ShowAd**************", "*************AdCalled**************"}));
    // The test sets no delay itself, so the wait in force must end between 0.95 and 1.05 real
    // seconds: the first step adds no event, the second adds the one after the wait and the show.
    stepReal(0.95);
    EXPECT_EQ(events(), Strings{kDirect});
    stepReal(0.1);
    EXPECT_EQ(events(), (Strings{kDirect, kDirect, "ADShow Admob"}));
    EXPECT_EQ(countLine("*************Real Time Wait Completed**************"), 1);
    EXPECT_EQ(countLine(kFromHelper), 1);
}

const Strings kShown = {kDirect, kDirect, "ADShow Admob"};

struct DelayCase {
    const char* name;
    const char* delay = "";  // AdIDs::AdDelayValue
    const char* placement = "gp";
    double askedAfter = -1;      // real seconds; < 0: the interstitial is never asked for
    Strings events = {kDirect};  // everything reported, in order
};

class Delays : public AdCallingTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(Delays, WaitThenAskOrNot) {
    const DelayCase& c = GetParam();
    AdIDs::AdDelayValue = c.delay;
    AdCalling::showAd(c.placement);
    // Cases that ask are first checked 0.05 s before the due moment. With askedAfter 0.5 that is
    // 0.45 s, and the step of 1.0 s below brings the total to 1.45 s, well past it.
    if (c.askedAfter >= 0) {
        stepReal(c.askedAfter - 0.05);
        EXPECT_EQ(countLine("Admob Func Called . . . . ."), 0);
    }
    stepReal(1.0);
    // A single kDirect means that the routine stopped before its wait was over; a second one means
    // that it got through the wait, and a third entry that an ad was shown.
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(countLine("Admob Func Called . . . . ."), c.askedAfter >= 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Delays,
    ::testing::Values(
        DelayCase{.name = "Exit", .delay = "1", .placement = "exit", .askedAfter = 1.0, .events = kShown},
        DelayCase{.name = "SelectionHalfSecond",
                  .delay = "0.5",
                  .placement = "selection",
                  .askedAfter = 0.5,
                  .events = kShown},
        DelayCase{.name = "Zero", .delay = "0", .askedAfter = 0.0, .events = kShown},
        // Not a number: the routine ends before its wait, nothing else happens.
        DelayCase{.name = "NotANumber", .delay = "soon"}, DelayCase{.name = "Empty", .delay = ""},
        DelayCase{.name = "TrailingText", .delay = "1s"},
        // Any other placement: the lines and both events, but no interstitial.
        DelayCase{.name = "UnknownPlacement", .delay = "0.2", .placement = "pause", .events = {kDirect, kDirect}}),
    testing_support::caseName);

// The two calls are due at 1.0 s and 1.5 s, so the check at 1.1 s finds the first done and the
// second waiting, and the one at 1.6 s finds both done. List 0 belongs to "selection"; emptying it
// leaves "gp" with AdMob.
TEST_F(AdCallingTest, EachCallWaitsOnItsOwn) {
    AdIDs::AdDelayValue = "1";
    MarquonAds::setdata_orderstring(0, "");
    AdCalling::showAd("gp");
    stepReal(0.5);
    AdCalling::showAd("selection");  // empty list: straight to the house fall-back
    stepReal(0.6);
    EXPECT_EQ(countLine(kFromHelper), 1);
    EXPECT_EQ(countLine("Admob Func Called . . . . ."), 1);
    stepReal(0.5);
    EXPECT_EQ(countLine(kFromHelper), 2);
    // Both lines come from one fall-back: with no house source available it makes two laps and
    // writes the line on each.
    EXPECT_EQ(countLine("static fullscreen AD"), 2);
}

TEST_F(AdCallingTest, DestroyingTheHelperCancelsTheWaitingCall) {
    AdCalling::showAd("gp");
    engine::destroy(helperObject);
    stepReal(1.5);
    EXPECT_EQ(events(), Strings{kDirect});
    EXPECT_EQ(AdCallingHelper::AdCallingHelper_ins, nullptr);
    // Without a helper the call is only reported.
    AdCalling::showAd("gp");
    EXPECT_EQ(events(), (Strings{kDirect, kDirect}));
}

TEST_F(AdCallingTest, HideBigBannerHidesItOnlyWhenItExists) {
    AdCallingHelper::PanelActivate = true;
    AdCallingHelper::AdCallingHelper_ins->HideBigBanner();
    EXPECT_FALSE(AdCallingHelper::PanelActivate);
    EXPECT_EQ(countLine("hide big banner"), 0);

    fill(kBigBanner);
    admob().request_Big_banner();
    settle();
    AdCallingHelper::PanelActivate = true;
    AdCallingHelper::AdCallingHelper_ins->HideBigBanner();
    EXPECT_FALSE(AdCallingHelper::PanelActivate);
    EXPECT_EQ(countLine("hide big banner"), 1);
    // Gathers one word per big banner, so the comparison also fails when there is none or more
    // than one.
    std::string bigBanners;
    for (const sb::BannerAd& b : sb::AdScreen::banners())
        if (b.adUnit == kBigBanner) bigBanners += b.visible ? "visible" : "hidden";
    EXPECT_EQ(bigBanners, "hidden");
}

}  // namespace
}  // namespace mediation_test
