#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <optional>

#include "tests/mediation/contract_probe.h"
#include "tests/mediation/mediation_fixture.h"

namespace mediation_test {
namespace {

using mediation::AdNetwork;
using Strings = std::vector<std::string>;

enum class Placement { Selection, Gp, Exit };

void place(AdsMainManagerController& c, Placement p) {
    switch (p) {
        case Placement::Selection: c.Load_Instertitial_Selection_Ad(); break;
        case Placement::Gp: c.Load_Instertitial_GP_Ad(); break;
        case Placement::Exit: c.Load_Instertitial(); break;
    }
}

int listOf(Placement p) { return p == Placement::Selection ? 0 : p == Placement::Gp ? 1 : 2; }

class InterstitialTest : public MediationTest {
protected:
    // The ad manager, with the AdMob interstitial loaded when asked.
    void start(bool admobReady) {
        if (admobReady) fill(kInter);
        createAdManager();
        ASSERT_EQ(admob().check_interestitialAdmob, admobReady);
        forget();
    }
};

// ---- Ordered walk -------------------------------------------------------------------------

struct WalkCase {
    const char* name;
    const char* order;                        // the exit order list
    Strings expectedCalls;                    // contract calls of the one placement call
    std::vector<std::pair<const char*, int>> lines;  // debug lines and how often they appear
};
// Test names show the case, not the bytes of the parameter.
void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class OrderedWalkNothingReady : public InterstitialTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(OrderedWalkNothingReady, WalksTheListThreeTimesThenFallsBackOnce) {
    const WalkCase& c = GetParam();
    start(false);
    MarquonAds::setdata_orderstring(2, c.order);
    controller().Load_Instertitial();

    EXPECT_EQ(calls(), c.expectedCalls);
    for (const auto& [line, times] : c.lines) EXPECT_EQ(countLine(line), times) << line;
    // One house fall-back with nothing available: two laps, ending at the wrap-around.
    EXPECT_EQ(events(), (Strings{"ADShow Not AT ALL", "ADShow Not AT ALL"}));
    EXPECT_EQ(controller().lastattempt, 3);
    EXPECT_EQ(controller().countlastattempt, 0);
    EXPECT_EQ(controller().count_Network, 0);
    EXPECT_EQ(controller().max_attempt, 0);
}

const std::string kAdmobRequest = "admob.Request_AdmobInterestitial";

INSTANTIATE_TEST_SUITE_P(
    Lists, OrderedWalkNothingReady,
    ::testing::Values(
        // Networks without adapters are asked nothing, but their steps still write their lines.
        WalkCase{"FbThenUnity", "fb,unityad", {}, {{"facebook Func Called . . . . .", 3}, {"unity Func Called . . . . .", 3}}},
        WalkCase{"Admob", "admob", {kAdmobRequest, kAdmobRequest, kAdmobRequest}, {{"Admob Func Called . . . . .", 3}}},
        WalkCase{"Chartboost", "chartboost", {}, {{"Showing chartboost", 3}, {"In Showing chartboost Fun", 3}, {" cache chartboost", 3}}},
        WalkCase{"IronSource", "ironsource", {}, {{"show_netowrkIronSource", 3}, {"IronSource loadInterstitial", 3}}},
        WalkCase{"BlankBeforeAdmobIsSkipped", " admob,unityad", {}, {{"Admob Func Called . . . . .", 0}, {"unity Func Called . . . . .", 3}}},
        WalkCase{"EmptyListFallsBackAtOnce", "", {}, {{"unity Func Called . . . . .", 0}, {"facebook Func Called . . . . .", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterstitialTest, EmptyOrderTableFallsBackWithoutAskingAnyNetwork) {
    start(true);
    controller().Load_Instertitial_GP_Ad();
    EXPECT_EQ(debugLines().front(), "static fullscreen AD");
    EXPECT_EQ(countLine("Admob Func Called . . . . ."), 0);
    EXPECT_TRUE(admob().check_interestitialAdmob);
}

TEST_F(InterstitialTest, OrderedWalkShowsTheFirstReadyNetworkOnce) {
    start(true);
    MarquonAds::setdata_orderstring(1, "fb,admob,applovin");
    controller().Load_Instertitial_GP_Ad();
    EXPECT_EQ(events(), Strings{"ADShow Admob"});
    EXPECT_EQ(calls(), Strings{"admob.show_interestitial"});
    EXPECT_EQ(countLine("facebook Func Called . . . . ."), 1);
    EXPECT_EQ(countLine("applovin Func Called . . . . ."), 0);
    stepFrames(2);
    ASSERT_TRUE(sb::AdScreen::fullScreen().has_value());
    EXPECT_EQ(sb::AdScreen::fullScreen()->adUnit, kInter);
    // The adapter loads the next interstitial at once; the walk leaves the round robin alone.
    EXPECT_EQ(admobCalls("InterstitialAd.create").size(), 2u);
    EXPECT_EQ(controller().count_Network, 0);
}

// ---- Round robin --------------------------------------------------------------------------

struct RingCase {
    const char* name;
    Placement placement;
    int count, maxAttempt;           // counters before the call
    bool admobReady;
    std::optional<int> unityReady;   // a Unity Ads probe: ready or not; none: no adapter
    int countAfter, maxAfter;
    Strings events;
    Strings calls;
};
// Test names show the case, not the bytes of the parameter.
void PrintTo(const RingCase& c, std::ostream* out) { *out << c.name; }

class RoundRobin : public InterstitialTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RoundRobin, MovesFromTheSharedPosition) {
    const RingCase& c = GetParam();
    start(c.admobReady);
    std::optional<InterstitialProbe> unity;
    if (c.unityReady) {
        unity.emplace(AdNetwork::UnityAds);
        unity->ready = *c.unityReady;
    }
    MarquonAds::Ad_RoundRobin = true;
    MarquonAds::setdata_orderstring(listOf(c.placement), "admob");  // the rings ignore the lists
    controller().count_Network = c.count;
    controller().max_attempt = c.maxAttempt;
    place(controller(), c.placement);

    EXPECT_EQ(controller().count_Network, c.countAfter);
    EXPECT_EQ(controller().max_attempt, c.maxAfter);
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(calls(), c.calls);
    EXPECT_EQ(countLine("Admob Func Called . . . . ."), 0);  // no per-network lines in the ring
    if (unity) {
        EXPECT_EQ(unity->requests, 0);  // Unity Ads is only tested
    }
}

const Strings kFallBack = {"ADShow Not AT ALL", "ADShow Not AT ALL"};

INSTANTIATE_TEST_SUITE_P(
    Rings, RoundRobin,
    ::testing::Values(
        // Two sweeps of twelve failed slots, then the house; the next call starts at slot 0 again.
        RingCase{"GpNothingReady", Placement::Gp, 0, 0, false, std::nullopt, 12, 0, kFallBack,
                 {kAdmobRequest, kAdmobRequest}},
        // Slots 0 to 5, the extra step, slots 1 to 5: the give-up comes on the last of them.
        RingCase{"ExitNothingReady", Placement::Exit, 0, 0, true, std::nullopt, 12, 0, kFallBack, {}},
        RingCase{"ExitFromItsLastSlot", Placement::Exit, 5, 0, false, std::nullopt, 17, 0, kFallBack, {}},
        RingCase{"SelectionAtAdmob", Placement::Selection, 2, 0, true, std::nullopt, 3, 0, {"ADShow Admob"},
                 {"admob.show_interestitial"}},
        RingCase{"SelectionReachesAdmobClearingFailures", Placement::Selection, 0, 5, true, std::nullopt, 3, 0,
                 {"ADShow Admob"}, {"admob.show_interestitial"}},
        RingCase{"SelectionWrapsAround", Placement::Selection, 3, 0, true, std::nullopt, 9, 0, {"ADShow Admob"},
                 {"admob.show_interestitial"}},
        RingCase{"GiveUpCarriedOver", Placement::Gp, 0, 11, false, std::nullopt, 1, 0, kFallBack, {}},
        // A Unity Ads show leaves the failed-slot count as it was.
        RingCase{"SelectionUnityReady", Placement::Selection, 1, 4, false, true, 2, 4, {"ADShow UnityAD"},
                 {"unityad.show_interestAd"}},
        RingCase{"ExitUnityReadyAfterTheEmptySlot", Placement::Exit, 1, 0, false, true, 3, 1, {"ADShow UnityAD"},
                 {"unityad.show_interestAd"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterstitialTest, PlacementsShareOnePosition) {
    start(false);
    MarquonAds::Ad_RoundRobin = true;
    controller().count_Network = 2;
    fill(kInter);
    controller().Load_Instertitial_Selection_Ad();  // AdMob asked to load at slot 2, ..., gives up
    EXPECT_EQ(controller().count_Network, 14);
    settle();
    ASSERT_TRUE(admob().check_interestitialAdmob);
    forget();
    // "gp" continues where "selection" stopped: slot 2 again, AdMob now ready.
    controller().Load_Instertitial_GP_Ad();
    EXPECT_EQ(events(), Strings{"ADShow Admob"});
    EXPECT_EQ(controller().count_Network, 15);
}

// ---- House fall-back ----------------------------------------------------------------------

struct HouseCase {
    const char* name;
    int lastattempt, countlastattempt;
    bool startAppDisabled;
    std::optional<bool> startApp;    // a StartApp probe: ready or not; none: no adapter
    bool gifListed, gifCached;
    bool fullListed, fullCached;
    Strings events;
    Strings sceneLoads;
    int startAppRequests;
    int lastAfter, countAfter;
};
// Test names show the case, not the bytes of the parameter.
void PrintTo(const HouseCase& c, std::ostream* out) { *out << c.name; }

class HouseFallBack : public InterstitialTest, public ::testing::WithParamInterface<HouseCase> {
protected:
    HouseSource gif, full;
};

TEST_P(HouseFallBack, TriesTheSourcesInTurn) {
    const HouseCase& c = GetParam();
    start(false);
    std::optional<InterstitialProbe> startApp;
    if (c.startApp) {
        startApp.emplace(AdNetwork::StartApp);
        startApp->ready = *c.startApp;
    }
    MarquonAds::AD_DisableStartApp = c.startAppDisabled;
    if (c.gifListed) MarquonAds::arlistgif = {"https://example.com/promo/com.example.gif.gif"};
    if (c.fullListed) MarquonAds::arlistfullinster = {"https://example.com/promo/com.example.full.png"};
    gif.available = c.gifCached;
    full.available = c.fullCached;
    mediation::HouseAdSources::setGif(&gif);
    mediation::HouseAdSources::setFullScreen(&full);
    controller().lastattempt = c.lastattempt;
    controller().countlastattempt = c.countlastattempt;

    controller().Load_BuitinInstertitial_real();
    stepFrames(1);

    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(sceneLoads(), c.sceneLoads);
    if (startApp) {
        EXPECT_EQ(startApp->requests, c.startAppRequests);
    }
    EXPECT_EQ(controller().lastattempt, c.lastAfter);
    EXPECT_EQ(controller().countlastattempt, c.countAfter);
    EXPECT_EQ(countLine("static fullscreen AD"), int(std::count(c.events.begin(), c.events.end(), "ADShow Not AT ALL")));
}

const std::string kNone = "ADShow Not AT ALL";

INSTANTIATE_TEST_SUITE_P(
    Sources, HouseFallBack,
    ::testing::Values(
        HouseCase{"StartAppMissedGifUnlistedFullScreenShown", 0, 0, false, false, false, false, true, true,
                  {kNone, "ADShow fullscreen"}, {"3 FullScreenAd additive"}, 1, 3, 0},
        HouseCase{"StartAppDisabledEndsAtItsStep", 0, 0, true, false, true, true, true, true, {kNone}, {}, 0, 1, 1},
        HouseCase{"StartAppReady", 0, 0, false, true, true, true, true, true, {kNone, "ADShow StartApp"}, {}, 0, 1, 0},
        HouseCase{"GifShown", 1, 0, false, std::nullopt, true, true, true, true, {kNone, "ADShow Gif"},
                  {"2 GifAd additive"}, 0, 2, 0},
        HouseCase{"GifListedButNotCached", 1, 0, false, std::nullopt, true, false, false, false, {kNone, kNone, kNone},
                  {}, 0, 1, 0},
        HouseCase{"NothingFromTheWrapAround", 3, 0, false, false, false, false, false, false, {kNone, kNone, kNone},
                  {}, 2, 3, 0},
        HouseCase{"CachedPictureNeedsAListEntry", 2, 0, false, std::nullopt, false, false, false, true, {kNone, kNone, kNone},
                  {}, 0, 2, 0},
        // A counter beyond the threshold (only a tool sets one) still ends the call.
        HouseCase{"CounterBeyondThreshold", 1, 9, false, std::nullopt, false, false, false, false, {kNone}, {}, 0, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterstitialTest, HouseSourcesTakeTurnsAcrossCalls) {
    start(false);
    HouseSource gif, full;
    gif.available = full.available = true;
    mediation::HouseAdSources::setGif(&gif);
    mediation::HouseAdSources::setFullScreen(&full);
    MarquonAds::arlistgif = {"https://example.com/promo/com.example.gif.gif"};
    MarquonAds::arlistfullinster = {"https://example.com/promo/com.example.full.png"};
    for (int i = 0; i < 4; ++i) {
        controller().Load_BuitinInstertitial_real();
        stepFrames(1);
    }
    EXPECT_EQ(sceneLoads(), (Strings{"2 GifAd additive", "3 FullScreenAd additive", "2 GifAd additive",
                                     "3 FullScreenAd additive"}));
    // Each show hides the mediated banners first.
    const Strings made = calls();
    EXPECT_EQ(std::count(made.begin(), made.end(), "admob.hide_normal_banner"), 4);
}

}  // namespace
}  // namespace mediation_test
