/*
 * Checks how Load_Banner_Ad picks a banner, either by round robin, whose position stays in
 * ban_attempt between calls, or by walking order list 3. Networks with nothing loaded are passed
 * over, AdMob and Audience Network being asked to load on the way, and the first loaded banner is
 * shown. Tests make a network ready through a sandbox fill and a request, or through a controller
 * flag such as is_ApLovinbaner; a BannerProbe stands in where showing and hiding must be counted.
 * The records are cleared before the call under test, then events, adapter calls and the counter
 * are compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/mediation/contract_probe.h"
#include "tests/mediation/mediation_fixture.h"

namespace mediation_test {
namespace {

using mediation::AdNetwork;
using Strings = std::vector<std::string>;

class BannerTest : public MediationTest {
protected:
    // The fill decides how the request made at start-up ends, so it is set before createAdManager;
    // with false a test begins without a loaded AdMob banner.
    void start(bool admobBannerFills) {
        fill(kNormalBanner, admobBannerFills);
        createAdManager();
        forget();
    }

    // The AdMob normal banner as the sandbox screen shows it.
    static std::optional<sb::BannerAd> normalBanner() {
        for (const sb::BannerAd& b : sb::AdScreen::banners())
            if (b.adUnit == kNormalBanner) return b;
        return std::nullopt;
    }
};

TEST_F(BannerTest, NothingHappensWhileTheAdmobBannerIsVisible) {
    start(true);
    admob().show_normal_banner();
    ASSERT_TRUE(admob().is_admobban_show);
    forget();
    MarquonAds::BannerAd_RoundRobin = true;
    // Round robin is on and stands at 1 to show that a visible AdMob banner ends the call without
    // any move: the position stays 1 and not even "First Banner" is reported.
    controller().ban_attempt = 1;
    controller().Load_Banner_Ad();
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(debugLines().empty());
    EXPECT_EQ(controller().ban_attempt, 1);
}

// One Load_Banner_Ad after another, each step with what changed before it.
TEST_F(BannerTest, RoundRobinOverSeveralCalls) {
    start(false);  // the start-up request failed: nothing is loaded
    MarquonAds::BannerAd_RoundRobin = true;
    // The steps share one controller and build on each other: the position, the loaded flags and
    // the banner on screen carry over, so a step cannot be moved or run alone. Each banAfter is
    // where the next step begins, 0 at AdMob and 1 at Audience Network.
    struct Step {
        const char* what;
        std::function<void()> before;
        Strings events;
        Strings calls;
        int banAfter;
    };
    const std::vector<Step> steps = {
        {"AdMob step, nothing loaded: requested, then the later steps, then the fall-back event",
         [] {},
         {"First Banner", "NotATALL Banner"},
         {"admob.request_normal_banner", "fb.loadbanner"},
         1},
        {"a lap without a load starts at Audience Network and does not ask AdMob",
         [] {},
         {"First Banner", "NotATALL Banner"},
         {"fb.loadbanner"},
         1},
        {"AppLovin loaded: shown, and the round robin returns to AdMob",
         [this] { controller().is_ApLovinbaner = true; },
         {"First Banner", "ADShow Banner applovin"},
         {"fb.loadbanner", "applovin.ShowBanner"},
         0},
        {"AppLovin hidden, AdMob loaded meanwhile: shown, and the round robin stays on AdMob",
         [this] {
             controller().hide_Banner();
             controller().is_ApLovinbaner = false;
             // The fill must come before the request, and settle lets the load finish, or the next
             // Load_Banner_Ad would find AdMob still without a banner.
             fill(kNormalBanner);
             admob().request_normal_banner();
             settle();
             forget();
         },
         {"First Banner", "ADShow Banner Admob"},
         {"admob.show_normal_banner"},
         0},
        {"hidden, asked again: AdMob again",
         [this] {
             // A visible AdMob banner makes Load_Banner_Ad do nothing, so it has to be hidden
             // before the next call can show anything.
             controller().hide_Banner();
             forget();
         },
         {"First Banner", "ADShow Banner Admob"},
         {"admob.show_normal_banner"},
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        // Drops whatever the preparation caused, so the expected lists hold just the effects of
        // the one call below.
        forget();
        controller().Load_Banner_Ad();
        EXPECT_EQ(events(), step.events);
        EXPECT_EQ(calls(), step.calls);
        EXPECT_EQ(controller().ban_attempt, step.banAfter);
    }
    ASSERT_TRUE(normalBanner().has_value());
    EXPECT_TRUE(normalBanner()->visible);
}

TEST_F(BannerTest, AudienceNetworkStepKeepsTheRoundRobinWhenItShows) {
    start(false);
    // The probe registers itself on construction, so it is made after createAdManager and is the
    // adapter the controller finds; leaving the scope removes the registration again.
    BannerProbe fb(AdNetwork::AudienceNetwork);
    MarquonAds::BannerAd_RoundRobin = true;
    // Position 1 is the Audience Network step, so AdMob is not asked first. A show here leaves the
    // position at 1, whereas the AppLovin show in the test above returns it to 0.
    controller().ban_attempt = 1;
    controller().is_facebookbaner = true;
    controller().Load_Banner_Ad();
    EXPECT_EQ(events(), (Strings{"First Banner", "ADShow Banner Facebook"}));
    EXPECT_EQ(calls(), Strings{"fb.showBanner"});
    EXPECT_EQ(controller().ban_attempt, 1);

    forget();
    controller().hide_Banner();  // loaded and on screen: destroyed and loaded afresh
    EXPECT_EQ(fb.hides, 1);
    // The test does not set is_facebookbaner again, so this second show depends on hide_Banner
    // leaving the network marked as loaded.
    controller().Load_Banner_Ad();
    EXPECT_EQ(events(), (Strings{"First Banner", "ADShow Banner Facebook"}));
    EXPECT_EQ(controller().ban_attempt, 1);
}

TEST_F(BannerTest, OrderedWalkOfTheDefaultListShowsTheFirstLoaded) {
    start(false);
    BannerProbe fb(AdNetwork::AudienceNetwork);
    // AdMob and Audience Network have nothing loaded and are asked to load; AppLovin is loaded and
    // ends the walk, so unity is not reached. The event ends in "Aplovin" here and in "applovin"
    // in the round robin, and both are compared letter by letter.
    MarquonAds::setdata_orderstring(3, "admob,fb,applovin,unity");
    controller().is_ApLovinbaner = true;
    controller().Load_Banner_Ad();
    EXPECT_EQ(events(), (Strings{"First Banner", "ADShow Banner Aplovin"}));
    EXPECT_EQ(calls(), (Strings{"admob.request_normal_banner", "fb.loadbanner", "applovin.ShowBanner"}));
    EXPECT_EQ(debugLines(), (Strings{"No Banner Showing Calling Banner", "show admob network", "admob banner called",
                                     "request to normal banner", "fb banner called", "Showing applovin banner ad"}));
    EXPECT_EQ(fb.requests, 1);
}

TEST_F(BannerTest, FallBackEventOnlyWhileStartAppIsEnabled) {
    start(false);
    struct Case {
        bool disabled;
        Strings events;
    };
    // Both cases report the opening event; the flag decides only about the one written when the
    // list is exhausted.
    for (const Case& c : {Case{false, {"First Banner", "NotATALL Banner"}}, Case{true, {"First Banner"}}}) {
        MarquonAds::AD_DisableStartApp = c.disabled;
        MarquonAds::setdata_orderstring(3, "unity");  // no dispatcher knows it: the list is exhausted
        forget();
        controller().Load_Banner_Ad();
        EXPECT_EQ(events(), c.events) << c.disabled;
    }
}

TEST_F(BannerTest, HidingTwiceIsHidingOnce) {
    fill(kSmartBanner);
    start(true);
    BannerProbe fb(AdNetwork::AudienceNetwork);
    fb.showing = true;
    controller().is_facebookbaner = true;
    admob().show_normal_banner();
    admob().request_smart_banner();
    settle();

    // Folds what hiding can change into one string: each sandbox banner with + or -, the AdMob
    // show flag, and the probe's hide count and showing state.
    auto state = [this, &fb] {
        std::string s;
        for (const sb::BannerAd& b : sb::AdScreen::banners()) s += b.adUnit + (b.visible ? "+ " : "- ");
        return s + (admob().is_admobban_show ? "show" : "hidden") + " fb" + std::to_string(fb.hides) +
               (fb.showing ? "+" : "-");
    };
    controller().hide_Banner();
    settle();
    const std::string once = state();
    controller().hide_Banner();
    settle();
    EXPECT_EQ(state(), once);
    // Equal states alone would also pass if hiding did nothing, so the literal is checked too.
    // Since fb1 holds after the second call, the probe, no longer showing, was not told to hide
    // again.
    EXPECT_EQ(once, "admob-normal-banner- admob-smart-banner- hidden fb1-");
}

}  // namespace
}  // namespace mediation_test
