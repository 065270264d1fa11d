/*
 * Drives the controller's three interstitial placements and checks which networks are asked, in
 * what order, and where the shared counters end. A placement either walks its order list up to
 * three times or, with Ad_RoundRobin on, moves through a fixed ring whose position is
 * count_Network and whose failed steps are counted in max_attempt. When neither shows an ad,
 * control passes to Load_BuitinInstertitial_real, which tries StartApp, the GIF and the
 * full-screen picture and keeps its place in lastattempt and countlastattempt. The case tables set
 * counters and readiness first, make one call and compare what was recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/time.h"
#include "tests/mediation/contract_probe.h"
#include "tests/mediation/mediation_fixture.h"
#include "tests/support/named_cases.h"

namespace mediation_test {
namespace {

using mediation::AdNetwork;
using testing_support::PrintTo;
using Strings = std::vector<std::string>;

enum class Placement { Selection, Gp, Exit };

// In round robin, selection and gp go through the same slots, while exit has a ring of its own
// with an empty slot and without AdMob.
void place(AdsMainManagerController& c, Placement p) {
    switch (p) {
        case Placement::Selection: c.Load_Instertitial_Selection_Ad(); break;
        case Placement::Gp: c.Load_Instertitial_GP_Ad(); break;
        case Placement::Exit: c.Load_Instertitial(); break;
    }
}

// The order list that belongs to each placement; the exit placement, Load_Instertitial, reads list
// 2.
int listOf(Placement p) { return p == Placement::Selection ? 0 : p == Placement::Gp ? 1 : 2; }

class InterstitialTest : public MediationTest {
protected:
    // The ad manager, with the AdMob interstitial loaded when asked.
    void start(bool admobReady) {
        // The interstitial is requested during start-up, so the fill has to be in place first. A
        // failed assertion here leaves only this function, and the calling test runs on with its
        // records uncleared.
        if (admobReady) fill(kInter);
        createAdManager();
        ASSERT_EQ(admob().check_interestitialAdmob, admobReady);
        forget();
    }
};

// ---- Ordered walk -------------------------------------------------------------------------

struct WalkCase {
    const char* name;
    const char* order = "";                               // the exit order list
    Strings expectedCalls = {};                           // contract calls of the one placement call
    std::vector<std::pair<const char*, int>> lines = {};  // debug lines and how often they appear
};

class OrderedWalkNothingReady : public InterstitialTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(OrderedWalkNothingReady, WalksTheListThreeTimesThenFallsBackOnce) {
    const WalkCase& c = GetParam();
    start(false);
    MarquonAds::setdata_orderstring(2, c.order);
    controller().Load_Instertitial();

    // The house fall-back asks StartApp on each of its two laps.
    Strings expected = c.expectedCalls;
    // The walk's own requests come first and the fall-back's last, and comparing whole lists fixes
    // that order too: for "admob" it is three AdMob requests followed by two to StartApp.
    expected.insert(expected.end(), 2, "startapp.request_interstad");
    EXPECT_EQ(calls(), expected);
    for (const auto& [line, times] : c.lines) EXPECT_EQ(countLine(line), times) << line;
    // One house fall-back with nothing available: two laps, ending at the wrap-around.
    EXPECT_EQ(events(), (Strings{"ADShow Not AT ALL", "ADShow Not AT ALL"}));
    // Six house steps were missed, namely StartApp, GIF and picture on two laps, so the position
    // ends at 3, and the sixth miss puts countlastattempt back to 0.
    EXPECT_EQ(controller().lastattempt, 3);
    EXPECT_EQ(controller().countlastattempt, 0);
    // The ordered walk must not move the ring, whose position and failure count are shared by the
    // placements.
    EXPECT_EQ(controller().count_Network, 0);
    EXPECT_EQ(controller().max_attempt, 0);
}

// The interstitial requests of the networks that load when asked (Unity Ads fetches by itself).
const std::string kAdmobRequest = "admob.Request_AdmobInterestitial";
const std::string kFbRequest = "fb.loadinterstitial";
const std::string kChartboostRequest = "chartboost.casheinstertital";
const std::string kIronSourceRequest = "ironsource.loadInterstitial";
const std::string kApplovinRequest = "applovin.preloadInterstitial";
const std::string kStartAppRequest = "startapp.request_interstad";

// A list that holds a known key is walked three times, so that network writes its line three
// times. The key with a blank in front matches no dispatcher, which leaves its step without a line
// or a request, and an empty list goes to the house without a single lap.
INSTANTIATE_TEST_SUITE_P(
    Lists, OrderedWalkNothingReady,
    ::testing::Values(
        // Unity Ads is only tested, but its step still writes its line.
        WalkCase{.name = "FbThenUnity",
                 .order = "fb,unityad",
                 .expectedCalls = {kFbRequest, kFbRequest, kFbRequest},
                 .lines = {{"facebook Func Called . . . . .", 3}, {"unity Func Called . . . . .", 3}}},
        WalkCase{.name = "Admob",
                 .order = "admob",
                 .expectedCalls = {kAdmobRequest, kAdmobRequest, kAdmobRequest},
                 .lines = {{"Admob Func Called . . . . .", 3}}},
        WalkCase{.name = "Chartboost",
                 .order = "chartboost",
                 .expectedCalls = {kChartboostRequest, kChartboostRequest, kChartboostRequest},
                 .lines = {{"Showing chartboost", 3}, {"In Showing chartboost Fun", 3}, {" cache chartboost", 3}}},
        WalkCase{.name = "IronSource",
                 .order = "ironsource",
                 .expectedCalls = {kIronSourceRequest, kIronSourceRequest, kIronSourceRequest},
                 .lines = {{"show_netowrkIronSource", 3}, {"IronSource loadInterstitial", 3}}},
        WalkCase{.name = "BlankBeforeAdmobIsSkipped",
                 .order = " admob,unityad",
                 .lines = {{"Admob Func Called . . . . .", 0}, {"unity Func Called . . . . .", 3}}},
        WalkCase{.name = "EmptyListFallsBackAtOnce",
                 .order = "",
                 .lines = {{"unity Func Called . . . . .", 0}, {"facebook Func Called . . . . .", 0}}}),
    testing_support::caseName);

TEST_F(InterstitialTest, EmptyOrderTableFallsBackWithoutAskingAnyNetwork) {
    // AdMob is loaded on purpose: with an empty list it is neither asked nor shown, the first
    // debug line is already the fall-back's own, and the interstitial stays loaded for a later
    // call.
    start(true);
    controller().Load_Instertitial_GP_Ad();
    EXPECT_EQ(debugLines().front(), "static fullscreen AD");
    EXPECT_EQ(countLine("Admob Func Called . . . . ."), 0);
    EXPECT_TRUE(admob().check_interestitialAdmob);
}

TEST_F(InterstitialTest, OrderedWalkShowsTheFirstReadyNetworkOnce) {
    start(true);
    // The gp placement reads list 1. Audience Network is not ready and is asked to load; AdMob is
    // ready and ends the walk, so the AppLovin step does not run and no second lap follows.
    MarquonAds::setdata_orderstring(1, "fb,admob,applovin");
    controller().Load_Instertitial_GP_Ad();
    EXPECT_EQ(events(), Strings{"ADShow Admob"});
    EXPECT_EQ(calls(), (Strings{kFbRequest, "admob.show_interestitial"}));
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
    Placement placement = Placement::Selection;
    // count_Network keeps growing and is not wrapped: in the selection and gp ring of six slots,
    // 12 stands for slot 0 again and 14 for slot 2. max_attempt counts failed steps, and the
    // twelfth ends the call, sets it back to 0 and hands over to the house.
    int count = 0, maxAttempt = 0;  // counters before the call
    bool admobReady = false;
    std::optional<bool> unityReady = {};  // a Unity Ads probe: ready or not; none: no adapter
    int countAfter = 0, maxAfter = 0;
    Strings events = {};
    Strings calls = {};
};

class RoundRobin : public InterstitialTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RoundRobin, MovesFromTheSharedPosition) {
    const RingCase& c = GetParam();
    start(c.admobReady);
    std::optional<InterstitialProbe> unity;
    if (c.unityReady) {
        // The probe registers its own address, so it is built in place; a probe copied or moved
        // into the optional would leave the registry pointing at the object it came from.
        unity.emplace(AdNetwork::UnityAds);
        unity->ready = *c.unityReady;
    }
    MarquonAds::Ad_RoundRobin = true;
    MarquonAds::setdata_orderstring(listOf(c.placement), "admob");  // the rings ignore the lists
    // Both counters are written directly, which starts a case in the middle of the ring or close
    // to giving up without the calls that would normally lead there.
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

// One event for each of the two laps that a house call makes when it starts at its first step and
// finds nothing.
const Strings kFallBack = {"ADShow Not AT ALL", "ADShow Not AT ALL"};

// Keeps the order of the parts and any repeats, so an expected call list reads as the sweeps the
// ring makes, one after another.
Strings concat(std::initializer_list<Strings> parts) {
    Strings all;
    for (const Strings& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
// The selection and gp ring from slot 0, nothing ready; the exit ring's slots 2 to 5; the house
// fall-back's two laps with nothing available.
const Strings kSweep = {kFbRequest, kAdmobRequest, kChartboostRequest, kIronSourceRequest, kApplovinRequest};
// Three requests for four slots, because slot 2 is Unity Ads, which is tested but not asked to
// load. These lists copy the request strings when they are initialised, so they must stay below
// them.
const Strings kExitTail = {kChartboostRequest, kIronSourceRequest, kApplovinRequest};
const Strings kHouse = {kStartAppRequest, kStartAppRequest};

// ExitFromItsLastSlot as a trace: position 5 asks AppLovin, 6 is the extra step, 7 the empty slot,
// 8 Unity Ads, 9 to 11 ask Chartboost, ironSource and AppLovin, 12 to 14 ask nobody, 15 and 16 ask
// Chartboost and ironSource. Those are twelve failures, so the position ends at 17.
// SelectionWrapsAround runs from 3 to 8, where 8 is slot 2 again, and the AdMob show there leaves
// 9. An AdMob show also clears the failures, so the 5 carried into
// SelectionReachesAdmobClearingFailures ends as 0.
INSTANTIATE_TEST_SUITE_P(
    Rings, RoundRobin,
    ::testing::Values(
        // Two sweeps of twelve failed slots, then the house; the next call starts at slot 0 again.
        RingCase{.name = "GpNothingReady",
                 .placement = Placement::Gp,
                 .countAfter = 12,
                 .events = kFallBack,
                 .calls = concat({kSweep, kSweep, kHouse})},
        // Slots 0 to 5, the extra step, slots 1 to 5: the give-up comes on the last of them.
        RingCase{.name = "ExitNothingReady",
                 .placement = Placement::Exit,
                 .admobReady = true,
                 .countAfter = 12,
                 .events = kFallBack,
                 .calls = concat({{kFbRequest}, kExitTail, kExitTail, kHouse})},
        RingCase{.name = "ExitFromItsLastSlot",
                 .placement = Placement::Exit,
                 .count = 5,
                 .countAfter = 17,
                 .events = kFallBack,
                 .calls = concat({{kApplovinRequest}, kExitTail, {kChartboostRequest, kIronSourceRequest}, kHouse})},
        RingCase{.name = "SelectionAtAdmob",
                 .placement = Placement::Selection,
                 .count = 2,
                 .admobReady = true,
                 .countAfter = 3,
                 .events = {"ADShow Admob"},
                 .calls = {"admob.show_interestitial"}},
        RingCase{.name = "SelectionReachesAdmobClearingFailures",
                 .placement = Placement::Selection,
                 .maxAttempt = 5,
                 .admobReady = true,
                 .countAfter = 3,
                 .events = {"ADShow Admob"},
                 .calls = {kFbRequest, "admob.show_interestitial"}},
        RingCase{.name = "SelectionWrapsAround",
                 .placement = Placement::Selection,
                 .count = 3,
                 .admobReady = true,
                 .countAfter = 9,
                 .events = {"ADShow Admob"},
                 .calls = {kChartboostRequest, kIronSourceRequest, kApplovinRequest, kFbRequest,
                           "admob.show_interestitial"}},
        RingCase{.name = "GiveUpCarriedOver",
                 .placement = Placement::Gp,
                 .maxAttempt = 11,
                 .countAfter = 1,
                 .events = kFallBack,
                 .calls = concat({{kFbRequest}, kHouse})},
        // A Unity Ads show leaves the failed-slot count as it was.
        RingCase{.name = "SelectionUnityReady",
                 .placement = Placement::Selection,
                 .count = 1,
                 .maxAttempt = 4,
                 .unityReady = true,
                 .countAfter = 2,
                 .maxAfter = 4,
                 .events = {"ADShow UnityAD"},
                 .calls = {"unityad.show_interestAd"}},
        RingCase{.name = "ExitUnityReadyAfterTheEmptySlot",
                 .placement = Placement::Exit,
                 .count = 1,
                 .unityReady = true,
                 .countAfter = 3,
                 .maxAfter = 1,
                 .events = {"ADShow UnityAD"},
                 .calls = {"unityad.show_interestAd"}}),
    testing_support::caseName);

TEST_F(InterstitialTest, PlacementsShareOnePosition) {
    start(false);
    MarquonAds::Ad_RoundRobin = true;
    // Twelve failures from position 2 lead to 14, which is slot 2 again in a ring of six, so the
    // next call starts at AdMob although it comes from another placement; its show moves the
    // position to 15.
    controller().count_Network = 2;
    // With the fill set, the requests made inside the next call will succeed, but the ad arrives
    // only during settle. That call therefore still gives up, and AdMob is ready for the one after
    // it.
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
    // lastattempt is the house step tried last: 1 for StartApp, 2 for the GIF, 3 for the picture,
    // after which the turn starts over. countlastattempt counts missed steps; a show or the sixth
    // miss sets it back to 0.
    int lastattempt = 0, countlastattempt = 0;  // counters before the call
    bool startAppDisabled = false;
    std::optional<bool> startApp = {};  // a StartApp probe: ready or not; none: no adapter
    bool gifListed = false, gifCached = false;
    bool fullListed = false, fullCached = false;
    Strings events = {};
    Strings sceneLoads = {};
    int startAppRequests = 0;
    int lastAfter = 0, countAfter = 0;  // counters after the call
};

class HouseFallBack : public InterstitialTest, public ::testing::WithParamInterface<HouseCase> {
protected:
    HouseSource gif, full;
};

TEST_P(HouseFallBack, TriesTheSourcesInTurn) {
    const HouseCase& c = GetParam();
    start(false);
    std::optional<InterstitialProbe> startApp;
    // With a value the case puts a probe in StartApp's place, so its readiness is fixed and its
    // requests can be counted; it is built in place for the same reason as the Unity Ads probe.
    if (c.startApp) {
        startApp.emplace(AdNetwork::StartApp);
        startApp->ready = *c.startApp;
    }
    MarquonAds::AD_DisableStartApp = c.startAppDisabled;
    // A house ad needs both an entry in its list and a cached file. The two are set separately, so
    // a case can give one without the other and expect the step to be missed.
    if (c.gifListed) MarquonAds::arlistgif = {"https://example.com/promo/com.example.gif.gif"};
    if (c.fullListed) MarquonAds::arlistfullinster = {"https://example.com/promo/com.example.full.png"};
    gif.available = c.gifCached;
    full.available = c.fullCached;
    mediation::HouseAdSources::gif.publish(&gif);
    mediation::HouseAdSources::fullScreen.publish(&full);
    // Writing both counters puts the call at a chosen step, as though earlier fall-backs had
    // already taken their turns.
    controller().lastattempt = c.lastattempt;
    controller().countlastattempt = c.countlastattempt;

    controller().Load_BuitinInstertitial_real();
    stepFrames(1);

    EXPECT_EQ(events(), c.events);
    // The picture reports no event of its own, so a case that shows it is told apart by the scene
    // load alone, whereas the GIF gives both an event and a scene load.
    EXPECT_EQ(sceneLoads(), c.sceneLoads);
    // A house screen holds the game while it shows, as a network's full-screen ad does.
    EXPECT_EQ(engine::Time::timeScale(), c.sceneLoads.empty() ? 1.0 : 0.0);
    if (startApp) {
        EXPECT_EQ(startApp->requests, c.startAppRequests);
    }
    EXPECT_EQ(controller().lastattempt, c.lastAfter);
    EXPECT_EQ(controller().countlastattempt, c.countAfter);
    // The debug line and the "Not AT ALL" event are both written once per lap, so their counts
    // must agree whichever step the call starts from.
    EXPECT_EQ(countLine("static fullscreen AD"),
              int(std::count(c.events.begin(), c.events.end(), "ADShow Not AT ALL")));
}

const std::string kNone = "ADShow Not AT ALL";

// GifListedButNotCached as a trace: from 1 the GIF and picture miss, the second lap misses all
// three steps, and StartApp on the third lap is the sixth miss, which gives three events and
// position 1. From 3 the first lap has no step left, and two full laps of misses end at 3 again.
// CounterBeyondThreshold brings 9 along, so one missed GIF ends the call and clears the counter. A
// disabled StartApp ends the call at its own step with that miss still counted, hence 1 and 1.
INSTANTIATE_TEST_SUITE_P(Sources, HouseFallBack,
                         ::testing::Values(HouseCase{.name = "StartAppMissedGifUnlistedFullScreenShown",
                                                     .startApp = false,
                                                     .fullListed = true,
                                                     .fullCached = true,
                                                     .events = {kNone},
                                                     .sceneLoads = {"3 FullScreenAd additive"},
                                                     .startAppRequests = 1,
                                                     .lastAfter = 3},
                                           HouseCase{.name = "StartAppDisabledEndsAtItsStep",
                                                     .startAppDisabled = true,
                                                     .startApp = false,
                                                     .gifListed = true,
                                                     .gifCached = true,
                                                     .fullListed = true,
                                                     .fullCached = true,
                                                     .events = {kNone},
                                                     .lastAfter = 1,
                                                     .countAfter = 1},
                                           HouseCase{.name = "StartAppReady",
                                                     .startApp = true,
                                                     .gifListed = true,
                                                     .gifCached = true,
                                                     .fullListed = true,
                                                     .fullCached = true,
                                                     .events = {kNone, "ADShow StartApp"},
                                                     .lastAfter = 1},
                                           HouseCase{.name = "GifShown",
                                                     .lastattempt = 1,
                                                     .gifListed = true,
                                                     .gifCached = true,
                                                     .fullListed = true,
                                                     .fullCached = true,
                                                     .events = {kNone, "ADShow Gif"},
                                                     .sceneLoads = {"2 GifAd additive"},
                                                     .lastAfter = 2},
                                           HouseCase{.name = "GifListedButNotCached",
                                                     .lastattempt = 1,
                                                     .gifListed = true,
                                                     .events = {kNone, kNone, kNone},
                                                     .lastAfter = 1},
                                           HouseCase{.name = "NothingFromTheWrapAround",
                                                     .lastattempt = 3,
                                                     .startApp = false,
                                                     .events = {kNone, kNone, kNone},
                                                     .startAppRequests = 2,
                                                     .lastAfter = 3},
                                           HouseCase{.name = "CachedPictureNeedsAListEntry",
                                                     .lastattempt = 2,
                                                     .fullCached = true,
                                                     .events = {kNone, kNone, kNone},
                                                     .lastAfter = 2},
                                           // A counter beyond the threshold (only a tool sets one) still ends the call.
                                           HouseCase{.name = "CounterBeyondThreshold",
                                                     .lastattempt = 1,
                                                     .countlastattempt = 9,
                                                     .events = {kNone},
                                                     .lastAfter = 2}),
                         testing_support::caseName);

TEST_F(InterstitialTest, HouseSourcesTakeTurnsAcrossCalls) {
    start(false);
    HouseSource gif, full;
    gif.available = full.available = true;
    mediation::HouseAdSources::gif.publish(&gif);
    mediation::HouseAdSources::fullScreen.publish(&full);
    MarquonAds::arlistgif = {"https://example.com/promo/com.example.gif.gif"};
    MarquonAds::arlistfullinster = {"https://example.com/promo/com.example.full.png"};
    // The first call misses StartApp and shows the GIF, the second goes on to the picture, and the
    // third starts over with StartApp. The two sources therefore alternate although both are
    // available on each call.
    for (int i = 0; i < 4; ++i) {
        controller().Load_BuitinInstertitial_real();
        stepFrames(1);
    }
    EXPECT_EQ(sceneLoads(),
              (Strings{"2 GifAd additive", "3 FullScreenAd additive", "2 GifAd additive", "3 FullScreenAd additive"}));
    // Each show hides the mediated banners first.
    const Strings made = calls();
    EXPECT_EQ(std::count(made.begin(), made.end(), "admob.hide_normal_banner"), 4);
}

}  // namespace
}  // namespace mediation_test
