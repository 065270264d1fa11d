/*
 * Checks controller behaviour that is not tied to one ad format: key lookup in the order lists,
 * exact key matching, the cross-button and reward events, start-up and scene loads, and where ad
 * events are sent. The order lists, the subscriber lists and the controller pointer are static,
 * while lookups, dispatch and rewards need a live controller, so a test creates the ad manager
 * before it uses them. The last test needs no manager and works on the reporting function
 * directly.
 */
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "sdk/ad_event.h"
#include "tests/mediation/mediation_fixture.h"

namespace mediation_test {
namespace {

using CoreTest = MediationTest;

TEST_F(CoreTest, LooksUpKeysByListAndPosition) {
    createAdManager();
    MarquonAds::setdata_orderstring(2, "fb,unityad");
    MarquonAds::setdata_orderstring(0, "admob");
    struct Case {
        int list, position;
        const char* key;
    };
    // Position 2 is one past the end of a list of two keys, the test puts nothing in list 7, and
    // -1 lies before the start; each gives no_namefound instead of failing.
    for (const Case& c : {Case{2, 0, "fb"}, Case{2, 1, "unityad"}, Case{2, 2, "no_namefound"},
                          Case{7, 0, "no_namefound"}, Case{0, 0, "admob"}, Case{0, -1, "no_namefound"}}) {
        EXPECT_EQ(controller().get_adnetworkname(c.list, c.position), c.key) << c.list << "/" << c.position;
    }
}

TEST_F(CoreTest, KeysMatchExactlyInEveryDispatcher) {
    createAdManager();
    fill(kInter);
    fill(kVideo);
    fill(kNormalBanner);
    admob().request_interestitial();
    admob().request_rewardvideo();
    admob().request_normal_banner();
    settle();
    // All three formats must be loaded first, otherwise a dispatcher could return false for want
    // of an ad and the loop would not show that the key itself was refused.
    ASSERT_TRUE(admob().check_interestitialAdmob && admob().check_VideoAdmob && controller().is_admobbaner);
    forget();
    for (const char* key : {" admob", "Admob", "admob ", "unity"}) {
        EXPECT_FALSE(controller().show_ADnetworks(key)) << key;
        EXPECT_FALSE(controller().show_VideoNetworks(key)) << key;
        EXPECT_FALSE(controller().show_bannerNetworks(key)) << key;
    }
    // A refused key must leave no trace, neither a load request nor an event.
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(events().empty());
}

TEST_F(CoreTest, NativePriorityIsTheFirstNativeKeyBetweenAsterisks) {
    createAdManager();
    // The parentheses matter: with braces the string would hold the two characters 34 and '*'
    // instead of 34 asterisks.
    const std::string stars(34, '*');
    MarquonAds::setdata_orderstring(5, "admob,fb");
    forget();
    EXPECT_EQ(controller().Get_Native_Priority(), "admob");
    EXPECT_EQ(debugLines(), (std::vector<std::string>{stars, stars + "admob"}));

    MarquonAds::setdata_orderstring(5, "");
    MarquonAds::ni = NativeInsterAdOrder{};
    EXPECT_EQ(controller().Get_Native_Priority(), "no_namefound");
}

TEST_F(CoreTest, CrossButtonReachesEverySubscriberOnce) {
    createAdManager();
    AdsMainManagerController::raise_fullinster_crossbtn_Event();  // nobody listens: nothing happens
    int menu = 0, level = 0;
    // The value returned by subscribe is what unsubscribe takes. Once it is used, the next raise
    // reaches the other subscriber alone, so menu stays at 1 while level goes to 2.
    auto first = AdsMainManagerController::crossbtn.subscribe([&] { ++menu; });
    AdsMainManagerController::crossbtn.subscribe([&] { ++level; });
    AdsMainManagerController::raise_fullinster_crossbtn_Event();
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(level, 1);
    AdsMainManagerController::crossbtn.unsubscribe(first);
    AdsMainManagerController::raise_fullinster_crossbtn_Event();
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(level, 2);
}

TEST_F(CoreTest, RemovingRewardSubscribersLeavesOnlyTheNextOne) {
    createAdManager();
    int earlier = 0, screen = 0;
    AdsMainManagerController::videocomplete.subscribe([&] { ++earlier; });
    AdsMainManagerController::videocomplete.subscribe([&] { ++earlier; });
    // Clearing before the new subscription keeps callbacks of earlier screens from running on this
    // reward: one subscriber is left, and give_Reward runs it once.
    AdsMainManagerController::removeall_rewardevent();
    AdsMainManagerController::videocomplete.subscribe([&] { ++screen; });
    EXPECT_EQ(AdsMainManagerController::videocomplete.count(), 1);
    controller().give_Reward();
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(screen, 1);
}

TEST_F(CoreTest, ControllerSurvivesSceneLoadsAndClearsBannerFlagsWhenItStarts) {
    engine::createObject("AdsUtils")->addComponent<AdsUtils>();
    // The manager is created directly here, so no frame has passed yet and the flags can be raised
    // before the controller starts.
    adapters::createAdManager({});
    AdsMainManagerController* created = AdsMainManagerController::instance;
    ASSERT_NE(created, nullptr);  // published before its first frame
    // Raised by hand, since flags that were already false would pass the check after the frame
    // without having been cleared.
    created->is_admobbaner = created->is_facebookbaner = created->is_ApLovinbaner = true;
    created->is_unitybanner = created->is_nativebanercheck = true;
    stepFrames(1);
    EXPECT_FALSE(created->is_admobbaner || created->is_facebookbaner || created->is_ApLovinbaner ||
                 created->is_unitybanner || created->is_nativebanercheck);

    engine::SceneManager::load(1);
    stepFrames(2);
    // The same pointer as before the load means that the controller was kept, not replaced by one
    // built for the new scene.
    EXPECT_EQ(AdsMainManagerController::instance, created);
    EXPECT_EQ(AdsManagerMainMenu::instance->object().name(), adapters::kAdManagerName);
}

TEST_F(CoreTest, AdEventsGoToFacebookOnlyOnceItIsInitialised) {
    // Sent before init, this event reaches Flurry alone. The one sent after init goes to Facebook
    // first, with value 1, and then to Flurry, with value 0.
    sdk::reportAdEvent("ADShow Admob");
    platform::FacebookSdk::init(nullptr);
    stepFrames(2);
    ASSERT_TRUE(platform::FacebookSdk::isInitialized());
    sdk::reportAdEvent("First Banner");
    std::vector<std::string> recorded;
    for (const auto& e : platform::Analytics::events())
        recorded.push_back(e.service + ":" + e.name + ":" + std::to_string(int(e.value)));
    EXPECT_EQ(recorded,
              (std::vector<std::string>{"flurry:ADShow Admob:0", "facebook:First Banner:1", "flurry:First Banner:0"}));
    // The missing log line shows that the SDK was not called at all before init, as opposed to
    // being called and ignoring the event.
    EXPECT_FALSE(logged("Facebook SDK: logAppEvent called before init; ignored: ADShow Admob"));
}

}  // namespace
}  // namespace mediation_test
