// The native ad placements over the sandbox networks: which network goes first, the ID chain, the
// readiness poll, the button lock, the boot-scene effects, and what is safe once a placement goes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "adapters/native/native_ad_test.h"
#include "adapters/native/native_boot_screen.h"
#include "engine/ui.h"
#include "mediation/ad_calling_helper.h"
#include "platform/sandbox/ad_screen.h"
#include "tests/mediation/mediation_fixture.h"
#include "tests/support/named_cases.h"

namespace mediation_test {
namespace {

using testing_support::PrintTo;
using Strings = std::vector<std::string>;

const sb::Network kFb = sb::Network::AudienceNetwork;

// Distinct placement IDs of every family, so each request names its family and step.
struct Family {
    const char* custom;
    const char* plain;
    const char* all;
};
constexpr Family kSplash{"fb-native-custom", "fb-native", "fb-native-all"};
constexpr Family kLoading{"fb-loading-custom", "fb-loading", "fb-loading-all"};
constexpr Family kExit{"fb-exit-custom", "fb-exit", "fb-exit-all"};
constexpr Family kFail{"fb-fail-custom", "fb-fail", "fb-fail-all"};
constexpr Family kPause{"fb-pause-custom", "fb-pause", "fb-pause-all"};
constexpr Family kSuccess{"fb-success-custom", "fb-success", "fb-success-all"};
// Full-screen placements have a single ID, so there is no chain to walk when it fails.
constexpr const char* kFullScreen = "fb-fullscreen";

// Lists the IDs in the order a placement is expected to try them when each load fails.
Strings chain(const Family& f) { return {f.custom, f.plain, f.all}; }

// The boot screen as a placement on the boot scene sees it.
struct BootScreen : adapters::NativeBootScreen {
    // Adds up every extension, so a test sees the total stay granted and cannot mistake two calls
    // for one.
    double extended = 0.0;
    int secondSlots = 0;
    void setnextscentimer(double settime) override { extended += settime; }
    void on_secondsplash() override { ++secondSlots; }
};

class NativeTest : public MediationTest {
protected:
    // Gives every test distinct IDs, no AdMob big banners and native ads allowed to start. Tests
    // that need other switches change them afterwards, before switching a placement on.
    void SetUp() override {
        MediationTest::SetUp();
        setIds(kSplash, AdIDs::FBNativeID_Custom, AdIDs::FBNativeID, AdIDs::FBNativeID_All);
        setIds(kLoading, AdIDs::FBNativeLoadingID_Custom, AdIDs::FBNativeLoadingID, AdIDs::FBNativeLoadingID_All);
        setIds(kExit, AdIDs::FBNativeExitID_Custom, AdIDs::FBNativeExitID, AdIDs::FBNativeExitID_All);
        setIds(kFail, AdIDs::FBNativeFailID_Custom, AdIDs::FBNativeFailID, AdIDs::FBNativeFailID_All);
        setIds(kPause, AdIDs::FBNativePauseID_Custom, AdIDs::FBNativePauseID, AdIDs::FBNativePauseID_All);
        setIds(kSuccess, AdIDs::FBNativeSucessID_Custom, AdIDs::FBNativeSucessID, AdIDs::FBNativeSucessID_All);
        AdIDs::FBNativeFullScreenID = kFullScreen;
        MarquonAds::AdmobBigBanner = false;
        NativeAdTest::native_Start = true;
    }
    // The three references are the AdIDs statics themselves, so the assignments change what
    // placements read later.
    static void setIds(const Family& f, std::string& custom, std::string& plain, std::string& all) {
        custom = f.custom;
        plain = f.plain;
        all = f.all;
    }

    // The order string is stored before the manager is created, so it is already in place when the
    // adapters start.
    void withPriority(const char* order) {
        MarquonAds::setdata_orderstring(5, order);
        createAdManager();
    }

    // A switched-off placement with its parts, next to two buttons of the screen.
    NativeAdTest* placement(NativeAdtype type, Adplacementtype slot) {
        engine::Object* screen = engine::createObject("Screen");
        screen->addComponent<engine::RectTransform>()->stretchToParent();
        // These buttons sit beside the native panel, not inside it, so they stand for the screen's
        // own controls that the button lock must disable and give back. Their operations do
        // nothing.
        for (const char* operation : {"OnResume", "OnHome"}) {
            engine::Object* button = engine::createObject(operation, screen);
            button->addComponent<engine::Image>();
            button->addComponent<engine::Button>()->bind(operation, [] {});
        }
        engine::Object* panel = engine::createObject("Native", screen);
        panel->addComponent<engine::RectTransform>()->size = {600, 400};
        panel->addComponent<engine::Image>();
        auto* native = panel->addComponent<NativeAdTest>();
        native->nativetype = type;
        native->Adplace = slot;
        auto text = [panel](const char* name) {
            engine::Object* object = engine::createObject(name, panel);
            object->addComponent<engine::RectTransform>();
            return object->addComponent<engine::Text>();
        };
        native->advertiserName = text("AdvertiserName");
        native->socialContext = text("SocialContext");
        native->body = text("Body");
        native->sponsored = text("Sponsored");
        // This field takes the object and not its text component, unlike the four above it.
        native->adChoices = &text("AdChoices")->object();
        auto area = [panel](const char* name) {
            engine::Object* object = engine::createObject(name, panel);
            object->addComponent<engine::RectTransform>();
            return object->addComponent<engine::Image>();
        };
        native->mediaView = area("MediaView");
        native->iconImage = area("Icon");
        // The action area needs an image, a button and a child label: the tests read the button's
        // interactable state and find the label's text by the name "Label".
        engine::Object* cta = &area("CallToAction")->object();
        native->callToActionButton = cta->addComponent<engine::Button>();
        engine::createObject("Label", cta)->addComponent<engine::Text>();
        // Starts switched off, so a visible GIF later proves that the placement turned it on.
        engine::createObject("GifSplash", panel)->setActive(false);
        // Left inactive so that the caller decides when the placement starts; the timings in the
        // tests count from setActive(true).
        panel->setActive(false);
        return native;
    }
    // Switches it on and waits out the ready wait and the chain's loads.
    NativeAdTest* shown(NativeAdTest* native) {
        native->object().setActive(true);
        // Covers the longest route in both orders. Audience Network first: 2.0 s ready wait, three
        // failed loads, then a failed big banner. AdMob first: one failed big banner, 2.0 s ready
        // wait, then three failed loads. Both add up to 2.0 s plus four latencies, and 0.2 s is
        // margin.
        stepReal(2.0 + 4 * kLatency + 0.2);
        return native;
    }

    // Includes requests made before a forget(), which does not clear the SDK call record.
    Strings requested() const { return sdkCalls(kFb, "NativeAd.create"); }
    bool gifShown(const NativeAdTest* native) const { return native->object().findChild("GifSplash")->activeSelf(); }
    // Counted from the debug lines and not from SDK calls, so forget() before the placement starts
    // leaves just its own requests.
    int bigBannerRequests() const { return countLine("request to big banner"); }
    static bool resumeUsable() { return engine::findObject("OnResume")->getComponent<engine::Button>()->interactable; }
};

// ---- Which network goes first, by native priority and content type ---------------------------

struct PriorityCase {
    // The defaults describe a Pause placement with Audience Network first, its switches on and big
    // banners globally off; a row states only what differs from that.
    const char* name;
    const char* order = "fb";
    NativeAdtype type = NativeAdtype::Pause;
    bool bigBanners = false;     // MarquonAds::AdmobBigBanner
    bool typeBigBanner = true;   // the type's big-banner switch (Panel, Loading and Splash alike)
    bool requestSwitch = true;   // the type's request switch
    Strings requested = {};      // Audience Network IDs asked for (every load fails)
    int bigBanner = 0;           // big banners requested
    bool gif = false;            // the GIF fall-back shown
    const char* line = nullptr;  // a debug line written on the way
};

class Priority : public NativeTest, public ::testing::WithParamInterface<PriorityCase> {};

// Nothing is given a fill, so each case runs to the end of its fall-back route. The slot stays at
// Pause throughout, which leaves the content type, the order and the switches as the only
// variables.
TEST_P(Priority, PicksTheNetworkThenFallsBack) {
    const PriorityCase& c = GetParam();
    MarquonAds::AdmobBigBanner = c.bigBanners;
    // AdmobBigBanner and the type's own switch are set separately because a big banner needs both:
    // with either one off, an AdMob-first placement goes to Audience Network instead.
    MarquonAds::AdmobBigBannerPanel = MarquonAds::AdmobBigBannerLoading = MarquonAds::AdmobBigBannerSplash =
        c.typeBigBanner;
    MarquonAds::FBPauseFill = MarquonAds::FBFailFill = MarquonAds::FBLevelFill = MarquonAds::FBSplashFill =
        MarquonAds::FBpanelFill = MarquonAds::FBloadingFill = MarquonAds::FBExitFill = c.requestSwitch;
    withPriority(c.order);
    forget();
    NativeAdTest* native = shown(placement(c.type, Adplacementtype::Pause));
    EXPECT_EQ(requested(), c.requested);
    EXPECT_EQ(bigBannerRequests(), c.bigBanner);
    EXPECT_EQ(gifShown(native), c.gif);
    if (c.line) {
        EXPECT_TRUE(logged(c.line)) << c.line;
    }
}

// The first entry of the order decides where a placement starts. "admob" alone still falls back to
// Audience Network, while "unityad,fb" does nothing even though fb is listed second. Simple and
// Splashloading never ask for a big banner, yet with AdmobBigBanner on their failure ends without
// the GIF; the same Simple placement with it off does show the GIF.
INSTANTIATE_TEST_SUITE_P(
    Table, Priority,
    ::testing::Values(
        PriorityCase{.name = "AdmobFirstPanelTypeStaysEmpty",
                     .order = "admob,fb",
                     .type = NativeAdtype::Panel,
                     .bigBanners = true},
        // The big banner fails too: then Audience Network (the ready wait again), then the GIF.
        PriorityCase{.name = "AdmobFirstPauseAsksForTheBigBanner",
                     .order = "admob,fb",
                     .bigBanners = true,
                     .requested = chain(kPause),
                     .bigBanner = 1,
                     .gif = true,
                     .line = "Panel Banner"},
        PriorityCase{.name = "AdmobFirstLoadingAsksForTheBigBanner",
                     .order = "admob",
                     .type = NativeAdtype::Levelloading,
                     .bigBanners = true,
                     .requested = chain(kLoading),
                     .bigBanner = 1,
                     .gif = true,
                     .line = "Loading Banner"},
        PriorityCase{.name = "AdmobFirstStartSplashAsksForTheBigBanner",
                     .order = "admob",
                     .type = NativeAdtype::StartSplash,
                     .bigBanners = true,
                     .requested = chain(kSplash),
                     .bigBanner = 1,
                     .gif = true},
        PriorityCase{.name = "AdmobFirstTypeSwitchOffTriesAudience",
                     .order = "admob",
                     .bigBanners = true,
                     .typeBigBanner = false,
                     .requested = chain(kPause),
                     .gif = true},
        PriorityCase{.name = "AdmobFirstBigBannersOffTriesAudience",
                     .order = "admob",
                     .type = NativeAdtype::Levelloading,
                     .requested = chain(kLoading),
                     .gif = true},
        // The big banner fails after Audience Network did: the GIF.
        PriorityCase{.name = "FbFirstFailWalksItsChainThenTheBigBanner",
                     .type = NativeAdtype::Fail,
                     .bigBanners = true,
                     .requested = chain(kFail),
                     .bigBanner = 1,
                     .gif = true},
        PriorityCase{.name = "FbFirstFailWithBigBannerSwitchOffShowsTheGif",
                     .type = NativeAdtype::Fail,
                     .bigBanners = true,
                     .typeBigBanner = false,
                     .requested = chain(kFail),
                     .gif = true},
        PriorityCase{
            .name = "FbFirstExitUsesTheExitIds", .type = NativeAdtype::Exit, .requested = chain(kExit), .gif = true},
        PriorityCase{
            .name = "FbFirstPanelUsesTheExitIds", .type = NativeAdtype::Panel, .requested = chain(kExit), .gif = true},
        // FBSucessFill is not among the switches the table sets.
        PriorityCase{.name = "FbFirstSuccessSwitchOffFailsAtOnce", .type = NativeAdtype::Success, .gif = true},
        PriorityCase{.name = "FbFirstSimpleAsksOnceForTheAllId",
                     .type = NativeAdtype::Simple,
                     .requested = {kSplash.all},
                     .gif = true},
        PriorityCase{.name = "FbFirstFullScreenAsksOnceForItsId",
                     .type = NativeAdtype::FullScreen,
                     .requested = {kFullScreen},
                     .gif = true},
        PriorityCase{.name = "FbFirstSimpleWithBigBannersStopsEmpty",
                     .type = NativeAdtype::Simple,
                     .bigBanners = true,
                     .requested = {kSplash.all}},
        PriorityCase{.name = "FbFirstRequestSwitchOffFailsAtOnce", .requestSwitch = false, .gif = true},
        PriorityCase{.name = "FbFirstPanelSwitchOffShowsTheGif",
                     .type = NativeAdtype::Panel,
                     .requestSwitch = false,
                     .gif = true},
        PriorityCase{
            .name = "SplashloadingShowsTheGifWithoutARequest", .type = NativeAdtype::Splashloading, .gif = true},
        PriorityCase{.name = "SplashloadingSwitchOffFailsWithoutARequest",
                     .type = NativeAdtype::Splashloading,
                     .bigBanners = true,
                     .requestSwitch = false},
        PriorityCase{.name = "OtherPriorityDoesNothing", .order = "unityad,fb"}),
    testing_support::caseName);

// FBSucessFill is not among the switches the table turns on: a Success placement with it set walks
// the success IDs.
TEST_F(NativeTest, SuccessWalksTheSuccessIds) {
    MarquonAds::FBSucessFill = true;
    withPriority("fb");
    forget();
    shown(placement(NativeAdtype::Success, Adplacementtype::Success));
    EXPECT_EQ(requested(), chain(kSuccess));
}

// ---- When a loaded ad counts as shown ---------------------------------------------------------

struct DelayCase {
    // The content type is Pause in every row, so differences in the outcome come from the slot and
    // the delay switches.
    const char* name;
    Adplacementtype slot;
    bool delay = false, delayPanel = false, delayLoading = false;  // FBDelayFill, ...PanelFill, ...LoadingFill
    int polls = 0;           // readiness polls before success (0: in the step it loaded)
    bool ctaLocked = false;  // the call-to-action stays non-interactable
    float alpha = 150.0f;    // background alpha once shown, 0..255
};

class Delays : public NativeTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(Delays, PollTwelveTimesOnlyWhereADelaySwitchApplies) {
    const DelayCase& c = GetParam();
    MarquonAds::FBDelayFill = c.delay;
    MarquonAds::FBDelayPanelFill = c.delayPanel;
    MarquonAds::FBDelayLoadingFill = c.delayLoading;
    MarquonAds::FBPauseFill = true;
    // Filling the custom ID ends the chain at its first load, which keeps the load time at exactly
    // one latency.
    fill(kFb, kPause.custom);
    withPriority("fb");
    NativeAdTest* native = placement(NativeAdtype::Pause, c.slot);
    native->object().setActive(true);
    // Stops 0.05 s after the ad has loaded and well before the first poll, which is due 0.3 s
    // after loading. This is the moment that separates immediate success from delayed success.
    stepReal(2.0 + kLatency + 0.05);
    ASSERT_TRUE(native->nativeAdLoaded);
    ASSERT_TRUE(logged("---Images loaded."));
    // The controller's flag serves as the sign of success: with 0 polls it is set in the step that
    // loaded the ad, with 12 it must still be clear here.
    EXPECT_EQ(controller().is_nativebanercheck, c.polls == 0) << "success at once only without a delay";
    // Twelve polls of 0.3 s take 3.6 s; the extra 0.2 s lets the last one finish.
    stepReal(12 * 0.3 + 0.2);
    EXPECT_TRUE(controller().is_nativebanercheck);
    EXPECT_EQ(native->count_coverdelaytime, c.polls);
    // A lock on the action outlasts success: in the ctaLocked rows the button is still disabled
    // after the polls have ended.
    EXPECT_EQ(native->callToActionButton->interactable, !c.ctaLocked);
    // The alpha is written on a 0..255 scale and stored as a fraction, so 150 becomes about 0.588
    // and 250 about 0.980.
    EXPECT_NEAR(native->object().getComponent<engine::Image>()->color.a, c.alpha / 255.0f, 1e-6);
    EXPECT_EQ(native->body->text.str(), sb::Sandbox::settings().nativeAd.body);
    EXPECT_EQ(engine::Ui::textOf("Label"), sb::Sandbox::settings().nativeAd.callToAction);
    // The ad is on the device's screen with its three clickable areas and the AdChoices mark.
    const auto natives = sb::AdScreen::nativeAds();
    ASSERT_EQ(natives.size(), 1u);
    EXPECT_EQ(natives[0].clickableAreas.size(), 3u);
    EXPECT_TRUE(natives[0].adChoicesBound);
}

// A switch matters only in its own slots. FBDelayFill makes SplashLeft poll but leaves the Pause
// slot alone, and FBDelayLoadingFill applies to LoadingLeft but not to LoadingRight. FullScreen is
// the mixed case: FBDelayFill locks its action without any polling, so polls stays 0 while
// ctaLocked is true.
INSTANTIATE_TEST_SUITE_P(
    Table, Delays,
    ::testing::Values(DelayCase{.name = "NoSwitch", .slot = Adplacementtype::SplashLeft},
                      DelayCase{.name = "SplashLeftDelay",
                                .slot = Adplacementtype::SplashLeft,
                                .delay = true,
                                .polls = 12,
                                .ctaLocked = true},
                      DelayCase{.name = "FullScreenDelayLocksOnlyTheAction",
                                .slot = Adplacementtype::FullScreen,
                                .delay = true,
                                .ctaLocked = true,
                                .alpha = 250.0f},
                      DelayCase{.name = "LoadingLeftDelayLoading",
                                .slot = Adplacementtype::LoadingLeft,
                                .delayLoading = true,
                                .polls = 12},
                      DelayCase{.name = "LoadingRightDelayLoadingDoesNotApply",
                                .slot = Adplacementtype::LoadingRight,
                                .delayLoading = true},
                      DelayCase{.name = "PanelDelayPanel",
                                .slot = Adplacementtype::Pause,
                                .delayPanel = true,
                                .polls = 12,
                                .ctaLocked = true},
                      DelayCase{.name = "PanelWithTheSplashDelayOnly", .slot = Adplacementtype::Pause, .delay = true}),
    testing_support::caseName);

// ---- The button lock of a panel slot ------------------------------------------------------------

struct LockCase {
    const char* name;
    bool fills = true;
    double latency = kLatency;  // of the native load, real seconds
    bool delayPanel = false;
    double unlockedAfter = 0;  // real seconds after the placement was shown
};

class ButtonLock : public NativeTest, public ::testing::WithParamInterface<LockCase> {};

// The lock begins when the ready wait ends and is lifted by whichever comes first: a set time
// after success, seven seconds, or the final failure. Each case is probed 0.1 s before and 0.1 s
// after the expected moment, so an expected 7.0 is checked at 6.9 and at 7.1.
TEST_P(ButtonLock, EndsAtTheFirstOfItsThreeEndings) {
    const LockCase& c = GetParam();
    MarquonAds::FBBtnInteractableFill = true;
    MarquonAds::FBDelayPanelFill = c.delayPanel;
    MarquonAds::FBPauseFill = true;
    // Set directly because the latency varies as well as the fill. The change reaches the network
    // only through configure() below.
    sandbox_.network(kFb).adUnits[kPause.custom] = {.fillProbability = c.fills ? 1.0 : 0.0,
                                                    .latencySeconds = c.latency};
    sb::Sandbox::configure(sandbox_);
    withPriority("fb");
    NativeAdTest* native = placement(NativeAdtype::Pause, Adplacementtype::Pause);
    native->object().setActive(true);
    // During the ready wait the buttons must stay usable; the lock may not start before the
    // placement is really shown.
    EXPECT_TRUE(resumeUsable());
    stepReal(2.0);  // the ready wait: now shown, every button locked
    ASSERT_TRUE(native->is_curr_panel);
    EXPECT_TRUE(AdCallingHelper::PanelActivate);
    EXPECT_FALSE(resumeUsable());
    stepReal(c.unlockedAfter - 0.1);
    EXPECT_FALSE(resumeUsable()) << "still locked just before";
    stepReal(0.2);
    EXPECT_TRUE(resumeUsable()) << "unlocked just after";
}

// Success at kLatency plus 2 s gives the first row. In the delayed row success would come at
// kLatency + 3.6 s and the unlock 4 s later, at kLatency + 7.6 s, so the seven-second limit wins.
// A 20 s load cannot finish before that limit either. When nothing fills, the three loads fail one
// after another and the lock ends at 3 * kLatency.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonLock,
    ::testing::Values(LockCase{.name = "TwoSecondsAfterSuccess", .unlockedAfter = kLatency + 2.0},
                      // Success 12 polls after loading, then 4 s: the 7 s lock ends first.
                      LockCase{
                          .name = "DelayedSuccessLeavesItToTheSevenSeconds", .delayPanel = true, .unlockedAfter = 7.0},
                      LockCase{.name = "SevenSecondsWhenTheLoadIsSlow", .latency = 20.0, .unlockedAfter = 7.0},
                      LockCase{.name = "TheFinalFailure", .fills = false, .unlockedAfter = 3 * kLatency}),
    testing_support::caseName);

// Covers the ending that the table cannot reach: with all twelve polls the seven-second limit
// would come first. Moving the counter forward shortens the polling to one step, so the unlock
// falls 4.3 s after loading.
TEST_F(NativeTest, FourSecondsAfterADelayedSuccessWhenThatComesFirst) {
    MarquonAds::FBBtnInteractableFill = true;
    MarquonAds::FBDelayPanelFill = true;
    MarquonAds::FBPauseFill = true;
    fill(kFb, kPause.custom);
    withPriority("fb");
    NativeAdTest* native = placement(NativeAdtype::Pause, Adplacementtype::Pause);
    native->object().setActive(true);
    stepReal(2.0 + kLatency + 0.05);
    ASSERT_TRUE(native->nativeAdLoaded);
    native->count_coverdelaytime = 12;  // counted as shown at the next poll, 0.3 s on
    // With the 0.05 s already spent, this reaches 4.15 s after loading, just short of the unlock
    // at 4.3 s; the next step goes on to 4.45 s.
    stepReal(0.3 + 4.0 - 0.2);
    EXPECT_FALSE(resumeUsable());
    stepReal(0.3);
    EXPECT_TRUE(resumeUsable());
}

// ---- On the boot scene ----------------------------------------------------------------------------

class BootSlots : public NativeTest {
protected:
    void SetUp() override {
        NativeTest::SetUp();
        // The scene changes before any placement exists, since unloading a scene takes its
        // placements with it.
        engine::SceneManager::load(1);  // the boot scene's build index
        stepFrames(1);
        adapters::NativeBootScreen::live.publish(&boot);
    }
    void TearDown() override {
        // Withdrawn before the base class tears down, so that nothing run there can reach this
        // boot screen and no pointer to it outlives the fixture.
        adapters::NativeBootScreen::live.publish(nullptr);
        NativeTest::TearDown();
    }
    BootScreen boot;
};

TEST_F(BootSlots, AMainSlotAdExtendsTheStayWhenItLoadsAndAgainWhenItIsShown) {
    MarquonAds::FBSplashFill = true;
    fill(kFb, kSplash.custom);
    withPriority("fb");
    NativeAdTest* native = shown(placement(NativeAdtype::StartSplash, Adplacementtype::SplashLeft));
    EXPECT_TRUE(NativeAdTest::NativeLoaded);
    // The total of both extensions, the one on loading and the one on showing; a missing or
    // repeated call would change the sum.
    EXPECT_EQ(boot.extended, 16.0);
    EXPECT_FALSE(controller().is_nativebanercheck) << "the boot's main slot leaves the banners alone";
    EXPECT_EQ(native->count_coverdelaytime, 0);
}

// Splashloading goes straight to the GIF without asking a network, so the extension here comes
// from the GIF being shown and not from a loaded ad.
TEST_F(BootSlots, TheSecondSlotsGifExtendsTheStayByFive) {
    MarquonAds::FBloadingFill = true;
    withPriority("fb");
    NativeAdTest* native = shown(placement(NativeAdtype::Splashloading, Adplacementtype::SplashRight));
    EXPECT_EQ(boot.extended, 5.0);
    EXPECT_TRUE(gifShown(native));
    EXPECT_TRUE(requested().empty());
}

// The second slot is a fall-back for the boot screen: it is called once, after all three IDs have
// failed and not after each failure. As no ad loaded, the stay is not extended.
TEST_F(BootSlots, AMainSlotThatFinallyFailsSwitchesTheSecondSlotOn) {
    MarquonAds::FBSplashFill = true;
    withPriority("fb");
    shown(placement(NativeAdtype::StartSplash, Adplacementtype::SplashLeft));
    EXPECT_EQ(requested(), chain(kSplash));
    EXPECT_EQ(boot.secondSlots, 1);
    EXPECT_EQ(boot.extended, 0.0);
}

TEST_F(BootSlots, WithoutTheBootControllerTheSuccessIsLoggedAndGoesOn) {
    // Removes the controller that SetUp() published. The placement must cope with its absence by
    // logging and still finish showing its ad, which the background alpha below confirms.
    adapters::NativeBootScreen::live.publish(nullptr);
    MarquonAds::FBSplashFill = true;
    fill(kFb, kSplash.custom);
    withPriority("fb");
    NativeAdTest* native = shown(placement(NativeAdtype::StartSplash, Adplacementtype::SplashLeft));
    EXPECT_TRUE(logged("main camera or marquonal not found"));
    EXPECT_NEAR(native->object().getComponent<engine::Image>()->color.a, 150.0f / 255.0f, 1e-6);
}

// The controller is published on purpose, so the silence has to come from the scene check and not
// from a missing boot screen. The chain fails just as it does on the boot scene, where the same
// failure switches the second slot on.
TEST_F(NativeTest, OffTheBootSceneTheMainSlotExtendsNothing) {
    BootScreen boot;
    adapters::NativeBootScreen::live.publish(&boot);
    MarquonAds::FBSplashFill = true;
    withPriority("fb");
    shown(placement(NativeAdtype::StartSplash, Adplacementtype::SplashLeft));
    EXPECT_EQ(boot.secondSlots, 0);
    // The boot screen is a local here, so it must be withdrawn before it goes out of scope.
    adapters::NativeBootScreen::live.publish(nullptr);
}

// ---- Waiting, switching off and on, going away ------------------------------------------------------

TEST_F(NativeTest, NothingHappensUntilNativeStartIsSet) {
    // Undoes the value from SetUp(). The placement still registers itself as native_ins when
    // switched on, but goes no further: no request, and no panel marked as showing.
    NativeAdTest::native_Start = false;
    withPriority("fb");
    NativeAdTest* native = shown(placement(NativeAdtype::Simple, Adplacementtype::Pause));
    EXPECT_TRUE(requested().empty());
    EXPECT_FALSE(NativeAdTest::IsPanelShowing);
    EXPECT_EQ(NativeAdTest::native_ins, native);
}

// The placement marks itself as showing but holds its request back for as long as the house
// picture is up, here for the full time that shown() waits.
TEST_F(NativeTest, BehindTheHousePictureThePlacementWaitsForItsClose) {
    withPriority("fb");
    adapters::houseHomeAdShowing = true;
    shown(placement(NativeAdtype::Simple, Adplacementtype::Pause));
    EXPECT_TRUE(NativeAdTest::nativeShowing);
    EXPECT_TRUE(requested().empty());
}

// Switching off must release everything the placement holds: the ad leaves the screen and is
// disposed once, and the banner and panel flags are cleared. The reload mark makes the next
// activation start over with a new request.
TEST_F(NativeTest, SwitchedOffItPutsItsAdAwayAndRunsAgainWhenSwitchedOn) {
    fill(kFb, kSplash.all);
    withPriority("fb");
    NativeAdTest* native = shown(placement(NativeAdtype::Simple, Adplacementtype::Pause));
    ASSERT_EQ(sb::AdScreen::nativeAds().size(), 1u);
    native->object().setActive(false);
    stepFrames(1);
    EXPECT_TRUE(native->reload);
    EXPECT_FALSE(NativeAdTest::IsPanelShowing);
    EXPECT_FALSE(controller().is_nativebanercheck);
    EXPECT_TRUE(sb::AdScreen::nativeAds().empty());
    EXPECT_EQ(sdkCalls(kFb, "NativeAd.dispose").size(), 1u);
    forget();
    shown(native);
    EXPECT_EQ(countLine("enable"), 1);
    // The same ID appears twice because the SDK record survives forget(): one entry is from the
    // first showing and one from the second.
    EXPECT_EQ(requested(), (Strings{kSplash.all, kSplash.all}));
}

TEST_F(NativeTest, ASwitchedOffPanelGivesItsLockedButtonsBack) {
    MarquonAds::FBBtnInteractableFill = true;
    MarquonAds::FBPauseFill = true;
    // A 20 s load keeps success and failure out of the picture, and at 2.1 s the lock is just 0.1
    // s old, so only switching off can end it.
    sandbox_.network(kFb).adUnits[kPause.custom] = {.fillProbability = 1.0, .latencySeconds = 20.0};
    sb::Sandbox::configure(sandbox_);
    withPriority("fb");
    NativeAdTest* native = placement(NativeAdtype::Pause, Adplacementtype::Pause);
    native->object().setActive(true);
    stepReal(2.1);
    ASSERT_FALSE(resumeUsable());
    native->object().setActive(false);
    // Checked without stepping: the buttons must come back within setActive(false), because a
    // switched-off placement cannot be relied on to run a timer for it.
    EXPECT_TRUE(resumeUsable());
}

// The AdMob big banner fails after Audience Network did: the GIF; before it: the ready wait, run on
// the AdMob adapter's object.
TEST_F(NativeTest, ABigBannerFailureFallsBackToTheOtherNetwork) {
    // Both big-banner switches are needed for AdMob to be asked first; with no fill set, that
    // request and all three Audience Network loads fail.
    MarquonAds::AdmobBigBanner = MarquonAds::AdmobBigBannerPanel = true;
    MarquonAds::FBPauseFill = true;
    withPriority("admob,fb");
    NativeAdTest* native = shown(placement(NativeAdtype::Pause, Adplacementtype::Pause));
    EXPECT_TRUE(native->admobFail);
    EXPECT_EQ(requested(), chain(kPause));  // the ready wait ran, and the chain failed too
    EXPECT_TRUE(native->fbFail);
    EXPECT_TRUE(gifShown(native)) << "AdMob had failed: no second big banner";
}

// Each case leaves something pending (the ready wait on the AdMob adapter's object, a load, the
// readiness polls and the button lock) when the placement's scene goes; under AddressSanitizer
// nothing may touch the placement afterwards.
struct PendingCase {
    const char* name;
    double before;  // real seconds after switching on, before the scene goes
};

class Pending : public NativeTest, public ::testing::WithParamInterface<PendingCase> {};

// The placement belongs to scene 1, so loading scene 0 removes it while work is still pending
// elsewhere. The pointer must not be used after that; the remaining checks look only at shared
// state.
TEST_P(Pending, NothingTouchesAPlacementWhoseSceneWasUnloaded) {
    MarquonAds::FBBtnInteractableFill = MarquonAds::FBDelayPanelFill = MarquonAds::FBPauseFill = true;
    MarquonAds::AdmobBigBanner = MarquonAds::AdmobBigBannerPanel = true;
    fill(kFb, kPause.custom);
    engine::SceneManager::load(1);
    stepFrames(1);
    withPriority("admob,fb");  // the big banner fails: the ready wait runs on the AdMob object
    NativeAdTest* native = placement(NativeAdtype::Pause, Adplacementtype::Pause);
    native->object().setActive(true);
    stepReal(GetParam().before);
    engine::SceneManager::load(0);
    // Longer than anything that could still be pending, including the 2 s ready wait, the 3.6 s of
    // polls and the 7 s lock, so each late callback gets its chance to fire.
    stepReal(10.0);
    EXPECT_EQ(NativeAdTest::native_ins, nullptr);
    EXPECT_TRUE(sb::AdScreen::nativeAds().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Pending,
                         ::testing::Values(PendingCase{"ReadyWait", 1.0}, PendingCase{"Load", 2.0 + 1.5 * kLatency},
                                           PendingCase{"Polls", 2.0 + 2 * kLatency + 0.5}),
                         testing_support::caseName);

TEST_F(NativeTest, TheAdChoicesLinkAndTheSmartBannerButtons) {
    fill(kFb, kSplash.all);
    withPriority("fb");
    NativeAdTest* native = shown(placement(NativeAdtype::Simple, Adplacementtype::Pause));
    // The link comes from the loaded ad's own data, so the ad has to be shown first; the check
    // compares it with the link the sandbox was set to deliver.
    native->openAdchoicelink();
    EXPECT_EQ(platform::Device::linksOpened().back(), sb::Sandbox::settings().nativeAd.adChoicesLink);
    forget();
    // The native placement hands this button on to the AdMob side, and the banner view must be
    // created during the call, with no time stepped.
    native->on_smartbanner();
    EXPECT_FALSE(admobCalls("BannerView.create").empty());
}

}  // namespace
}  // namespace mediation_test
