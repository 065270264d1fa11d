#include <gtest/gtest.h>

#include "tests/mediation/mediation_fixture.h"

namespace mediation_test {
namespace {

using Strings = std::vector<std::string>;

class RewardedTest : public MediationTest {
protected:
    void start(bool admobVideoReady) {
        fill(kVideo, admobVideoReady);
        createAdManager();
        ASSERT_EQ(admob().check_VideoAdmob, admobVideoReady);
        forget();
    }
};

TEST_F(RewardedTest, OrderedWalkShowsTheFirstReadyNetwork) {
    start(true);
    MarquonAds::setdata_orderstring(4, "admob,fb");
    controller().loadReward_VideoAd();
    EXPECT_EQ(events(), (Strings{"First RewardVideo Call", "RewardVideo Admob"}));
    EXPECT_EQ(calls(), Strings{"admob.showrewardvideo"});
    EXPECT_FALSE(admob().check_VideoAdmob);
}

TEST_F(RewardedTest, OrderedWalkOfAnEmptyListAsksStartAppUnlessDisabled) {
    start(false);
    controller().loadReward_VideoAd();
    EXPECT_EQ(events(), (Strings{"First RewardVideo Call", "RewardVideo StartApp"}));
    MarquonAds::AD_DisableStartApp = true;
    forget();
    controller().loadReward_VideoAd();
    EXPECT_EQ(events(), Strings{"First RewardVideo Call"});
}

TEST_F(RewardedTest, CascadeWithNothingReadyAsksForLoadsAndShowsNothing) {
    start(false);
    MarquonAds::VideoAd_RoundRobin = true;
    MarquonAds::setdata_orderstring(4, "admob");
    controller().loadReward_VideoAd();
    EXPECT_EQ(events(), Strings{"First RewardVideo Call"});
    // Audience Network, AdMob, Chartboost, StartApp and AppLovin are each asked once, in that order.
    EXPECT_EQ(calls(), (Strings{"fb.loadrewardedvideo", "admob.request_rewardvideo", "chartboost.cacherewardedvideo",
                                "startapp.request_rewardvideoad", "applovin.LoadRewardedInterstitial"}));
    settle();
    EXPECT_FALSE(sb::AdScreen::fullScreen().has_value());
}

// A video watched to its end pays the one subscriber once, then the next video is preloaded.
TEST_F(RewardedTest, WatchedVideoRewardsTheSubscriberAndPreloads) {
    start(true);
    sb::AdScreen::setViewer({sb::ViewerAction::Complete, 0.2});
    int paid = 0;
    AdsMainManagerController::removeall_rewardevent();
    AdsMainManagerController::videocomplete.subscribe([&] { ++paid; });
    MarquonAds::setdata_orderstring(4, "admob");
    controller().loadReward_VideoAd();
    ASSERT_TRUE(stepUntil([&] { return paid > 0; }, sb::Sandbox::settings().rewardedVideoSeconds + 2.0));
    settle();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(events(), (Strings{"First RewardVideo Call", "RewardVideo Admob", "Video Reward"}));
    EXPECT_EQ(countLine("Manager Controller Give Reward."), 1);
    EXPECT_EQ(countLine("fb-FalseUn-FalseSt-FalseAd-FalseMp-irsFalse"), 1);
    // The preload after the reward: Chartboost and StartApp are not asked.
    EXPECT_EQ(calls(), (Strings{"admob.showrewardvideo", "fb.loadrewardedvideo", "admob.request_rewardvideo",
                                "applovin.LoadRewardedInterstitial"}));
    EXPECT_TRUE(admob().check_VideoAdmob);  // the preloaded video is ready again
}

TEST_F(RewardedTest, SkippedVideoPaysNothing) {
    start(true);
    sb::AdScreen::setViewer({sb::ViewerAction::Skip, 0.5});
    int paid = 0;
    AdsMainManagerController::videocomplete.subscribe([&] { ++paid; });
    controller().show_netowrk_video_Admob();
    stepReal(sb::Sandbox::settings().rewardedVideoSeconds + 1.0);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(countLine("Manager Controller Give Reward."), 0);
}

}  // namespace
}  // namespace mediation_test
