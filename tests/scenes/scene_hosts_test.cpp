// The scene ad hosts in the menu, the gameplay scene and the menu's level loading screen, over the
// real ad manager and the sandbox networks: what each start asks of the ad layer on the first and
// later menu openings and when gameplay opens first, what a closed house ad asks for in each
// scene, and a crossbtn handler that is registered once and never outlives its host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adapters/audience/ads_fb_interstitial_controller.h"
#include "engine/application.h"
#include "engine/files.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "hosts/gameplay_prefab.h"
#include "hosts/main_menu_prefab.h"
#include "mediation/ad_calling_helper.h"
#include "scenes/gameplay_scene.h"
#include "scenes/menu_scene.h"
#include "tests/mediation/mediation_fixture.h"

namespace {

// Loads the menu and gameplay scenes over a real ad manager and counts what their hosts ask for,
// from the recorded events, network calls and log lines. The ad manager is created before a scene
// is opened, and its own start-up record is dropped, so the counts begin with the hosts. Tests
// call forget() again wherever only the next step should count, and afterTheAdDelay() before they
// count interstitials.
class SceneHostsTest : public mediation_test::MediationTest {
protected:
    void SetUp() override {
        MediationTest::SetUp();
        engine::Files::configure({.assetFolder = STUNT_SOURCE_ASSETS, .dataFolder = dataFolder()});
        // Only the two scenes under test are registered, under the build indices 4 and 5 that the
        // other scene tests start from.
        engine::SceneManager::addToBuild(4, "GUI", scenes::buildMenuScene);
        engine::SceneManager::addToBuild(5, "GamePlay", scenes::buildGameplayScene);
        createAdManager();
        forget();
    }

    // The two frames let the new scene's hosts start, so their requests are recorded when this
    // returns.
    void open(const char* scene) {
        engine::SceneManager::load(scene);
        stepFrames(2);
    }
    // Lets the ad-call delay pass, so that requested interstitials reach mediation.
    void afterTheAdDelay() { stepReal(1.2); }

    // The standard count has a wider signed type; the cast lets the sums be compared with plain
    // int literals.
    int count(const std::vector<std::string>& list, const std::string& item) const {
        return int(std::count(list.begin(), list.end(), item));
    }
    // Interstitial requests made through AdCalling.showAd (the hosts' only interstitial calls) that
    // reached mediation: showAd and the helper, once its delay has passed, each report the event.
    int interstitialCalls() const { return count(events(), "Direct Ad Calling Without Mopub") / 2; }
    // Mediated banner requests that found no banner on screen.
    int mediatedBannerRequests() const { return count(events(), "First Banner"); }
    int mediatedBannerHides() const { return count(calls(), "applovin.hideBanner"); }
    int smartBannerRequests() const { return countLine("request to smart banner"); }
    static int audienceFamily() { return AdsFBInterstitialController::instance->fb_idSelector; }
};

TEST_F(SceneHostsTest, TheFirstMenuOpeningHidesBannersAndAsksOnlyForTheMediatedBanner) {
    // Set by hand so that the host's start has something to clear; the check below then shows that
    // it really hid the big banner.
    AdCallingHelper::PanelActivate = true;
    ASSERT_TRUE(MainMenuPrefab::mainmenufirst);
    open("GUI");
    EXPECT_EQ(mediatedBannerHides(), 2);
    EXPECT_EQ(mediatedBannerRequests(), 1);
    EXPECT_FALSE(AdCallingHelper::PanelActivate) << "the big banner was hidden";
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(MainMenuPrefab::mainmenufirst);
    // Interstitials reach mediation only after the delay. Without this wait, a count of zero would
    // prove nothing.
    afterTheAdDelay();
    EXPECT_EQ(interstitialCalls(), 0);
}

TEST_F(SceneHostsTest, TheSecondMenuOpeningAlsoAsksForTheSelectionInterstitial) {
    // The first menu opening uses up the first-opening flag, and gameplay then lies between the
    // two openings.
    open("GUI");
    open("GamePlay");
    AdsManagerMainMenu::IsBigBannerShowing = true;
    // Everything up to here belongs to the earlier scenes; the counts below are for the second
    // menu opening alone.
    forget();
    open("GUI");
    afterTheAdDelay();
    EXPECT_EQ(interstitialCalls(), 1);
    // Gameplay leaves the selector at 2, so 0 shows that the menu chose its own.
    EXPECT_EQ(audienceFamily(), 0);
    EXPECT_FALSE(AdsManagerMainMenu::IsBigBannerShowing);
    EXPECT_EQ(mediatedBannerHides(), 2);
    EXPECT_EQ(mediatedBannerRequests(), 1);
}

struct GameplayFirstCase {
    const char* name;
    engine::PlatformKind platform;
    bool banners;  // the Android-only step: banners hidden and the smart banner requested
};

class GameplayFirstTest : public SceneHostsTest, public ::testing::WithParamInterface<GameplayFirstCase> {};

TEST_P(GameplayFirstTest, GameplayBeforeAnyMenuClearsTheFirstOpeningAndPicksThePanelIds) {
    // Has to be set before the scene opens, because the host's start already depends on the
    // platform.
    engine::Application::setPlatform(GetParam().platform);
    open("GamePlay");
    EXPECT_FALSE(MainMenuPrefab::mainmenufirst);
    EXPECT_EQ(audienceFamily(), 2);
    EXPECT_EQ(smartBannerRequests(), GetParam().banners ? 1 : 0);
    EXPECT_EQ(mediatedBannerHides(), GetParam().banners ? 2 : 0);
    EXPECT_EQ(mediatedBannerRequests(), 0) << "gameplay's banner is never mediated";
    forget();
    open("GUI");
    afterTheAdDelay();
    // The first-opening flag was cleared by gameplay, so this menu opening asks for the
    // interstitial. Had the menu come first, the count would be 0.
    EXPECT_EQ(interstitialCalls(), 1) << "the next menu opening is a later one";
}

INSTANTIATE_TEST_SUITE_P(Platforms, GameplayFirstTest,
                         ::testing::Values(GameplayFirstCase{"android", engine::PlatformKind::Android, true},
                                           GameplayFirstCase{"desktop", engine::PlatformKind::Desktop, false}),
                         [](const auto& info) { return info.param.name; });

// Which scene is open, whether a native ad is on screen, and how many banner requests of each kind
// should follow the closed house ad.
struct HouseAdClosedCase {
    const char* name;
    const char* scene;
    bool nativeOnScreen;
    int mediatedBanners;
    int smartBanners;
};

class HouseAdClosedTest : public SceneHostsTest, public ::testing::WithParamInterface<HouseAdClosedCase> {};

TEST_P(HouseAdClosedTest, AClosedHouseAdBringsTheScenesBannerBackUnlessANativeAdIsOnScreen) {
    open(GetParam().scene);
    // Exactly one handler must be there, or the counts below could not be put down to this scene's
    // host.
    ASSERT_EQ(AdsMainManagerController::crossbtn.count(), 1);
    controller().is_nativebanercheck = GetParam().nativeOnScreen;
    // The scene's start has asked for a banner itself; that request must not be taken for the one
    // that follows the house ad.
    forget();
    AdsMainManagerController::raise_fullinster_crossbtn_Event();
    EXPECT_EQ(mediatedBannerRequests(), GetParam().mediatedBanners);
    EXPECT_EQ(smartBannerRequests(), GetParam().smartBanners);
}

// The menu brings back a mediated banner and gameplay a smart one. A native ad on screen turns
// either request off.
INSTANTIATE_TEST_SUITE_P(Scenes, HouseAdClosedTest,
                         ::testing::Values(HouseAdClosedCase{"menu", "GUI", false, 1, 0},
                                           HouseAdClosedCase{"menuUnderANativeAd", "GUI", true, 0, 0},
                                           HouseAdClosedCase{"gameplay", "GamePlay", false, 0, 1},
                                           HouseAdClosedCase{"gameplayUnderANativeAd", "GamePlay", true, 0, 0}),
                         [](const auto& info) { return info.param.name; });

// A host registers at its start and leaves when it is disabled. Starting happens once, so enabling
// the host again does not bring its handler back.
TEST_F(SceneHostsTest, AHostRegistersOnceAndNeverOutlivesItsScene) {
    open("GUI");
    EXPECT_EQ(AdsMainManagerController::crossbtn.count(), 1);
    engine::Object* host = engine::findObject("MainMenuPrefab");
    ASSERT_NE(host, nullptr);
    host->setActive(false);
    EXPECT_EQ(AdsMainManagerController::crossbtn.count(), 0) << "disabled";
    host->setActive(true);
    stepFrames(1);
    EXPECT_EQ(AdsMainManagerController::crossbtn.count(), 0) << "enabled again, not registered again";

    // The menu's handler was already gone, so the one counted here is the gameplay host's. Going
    // back to the menu swaps it for a new menu host's.
    open("GamePlay");
    EXPECT_EQ(AdsMainManagerController::crossbtn.count(), 1) << "only the gameplay host";
    open("GUI");
    EXPECT_EQ(AdsMainManagerController::crossbtn.count(), 1) << "the gameplay host left with its scene";
    forget();
    // One event must lead to one banner request; a handler left over from an earlier scene would
    // add to the count or act for a scene that is gone.
    AdsMainManagerController::raise_fullinster_crossbtn_Event();
    EXPECT_EQ(mediatedBannerRequests(), 1);
}

TEST_F(SceneHostsTest, TheLevelLoadingScreenAsksForTheGpInterstitialAndBringsBannersBackAfterHouseAds) {
    open("GUI");
    // Lets the delay from the menu's opening run out, so nothing late from it falls into the
    // counts below.
    afterTheAdDelay();
    AdsManagerMainMenu::IsBigBannerShowing = true;
    // Set to a value other than the expected 0, so that the loading screen's change can be seen.
    AdsFBInterstitialController::instance->fb_idSelector = 2;
    forget();
    ASSERT_TRUE(engine::Ui::press("OnPlay"));
    ASSERT_TRUE(engine::Ui::press("LevelSelection", 0));
    stepFrames(1);
    EXPECT_EQ(audienceFamily(), 0);
    EXPECT_FALSE(AdsManagerMainMenu::IsBigBannerShowing);
    // The loading screen is part of the menu scene, so the menu's host is still active beside it
    // and both handlers stay registered.
    EXPECT_EQ(AdsMainManagerController::crossbtn.count(), 2) << "the menu's host and the loading screen's";
    afterTheAdDelay();
    EXPECT_EQ(interstitialCalls(), 1);
    forget();
    AdsMainManagerController::raise_fullinster_crossbtn_Event();
    // Both handlers run for one event. The first request puts no banner on screen, so the second
    // finds none either and is counted too.
    EXPECT_EQ(mediatedBannerRequests(), 2) << "each host asks; no network fills";
}

}  // namespace
