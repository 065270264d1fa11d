/*
 * Checks how mediation picks, shows and pays for a rewarded video, with the real adapters running
 * over sandbox networks. A request takes one of two routes: the ordered walk of list 4, or the
 * fixed cascade when VideoAd_RoundRobin is set. The tests choose which ad units fill before the ad
 * manager is created, because its start-up loads decide what is ready, and then compare events,
 * adapter calls and debug lines recorded since forget(). Payment is followed through the static
 * videocomplete event, and a paid video also leads to a preload of the next one. Two parameterized
 * suites repeat the checks for each cascade outcome and for each network's video watched, skipped
 * or failing to show.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "adapters/startapp/ads_startapp_ad_controller.h"
#include "tests/mediation/mediation_fixture.h"
#include "tests/support/named_cases.h"

namespace mediation_test {
namespace {

using testing_support::PrintTo;
using Strings = std::vector<std::string>;

// The parameterized suites below derive from this fixture but call createAdManager() themselves,
// since their cases choose which networks fill.
class RewardedTest : public MediationTest {
protected:
    // Brings mediation up with AdMob's video either ready or not. The fill is set before
    // createAdManager() because the start-up load reads it, and the assertion confirms that the
    // load ended as asked. forget() comes last, so a test's expectations hold only what its own
    // calls cause.
    void start(bool admobVideoReady) {
        fill(kVideo, admobVideoReady);
        createAdManager();
        ASSERT_EQ(admob().check_VideoAdmob, admobVideoReady);
        forget();
    }
};

// The list names two networks, but no call to the Audience Network appears: the walk stops at the
// first one that can show.
TEST_F(RewardedTest, OrderedWalkShowsTheFirstReadyNetwork) {
    start(true);
    MarquonAds::setdata_orderstring(4, "admob,fb");
    controller().loadReward_VideoAd();
    EXPECT_EQ(events(), (Strings{"First RewardVideo Call", "RewardVideo Admob"}));
    EXPECT_EQ(calls(), Strings{"admob.showrewardvideo"});
    // Read without stepping a frame, so the ready flag is dropped by the show itself and not when
    // the ad closes.
    EXPECT_FALSE(admob().check_VideoAdmob);
}

// Both requests run against the same ad manager, with only the StartApp switch changed between
// them. The second still records the opening event, so the request is made but no network is
// reached.
TEST_F(RewardedTest, OrderedWalkOfAnEmptyListAsksStartAppUnlessDisabled) {
    start(false);
    controller().loadReward_VideoAd();
    EXPECT_EQ(events(), (Strings{"First RewardVideo Call", "RewardVideo StartApp"}));
    MarquonAds::AD_DisableStartApp = true;
    // Drops the first request's events; otherwise its StartApp event would be counted against the
    // second request.
    forget();
    controller().loadReward_VideoAd();
    EXPECT_EQ(events(), Strings{"First RewardVideo Call"});
}

// The list set here holds only AdMob, yet five networks are asked: with the round-robin flag on,
// the order list does not limit the cascade.
TEST_F(RewardedTest, CascadeWithNothingReadyAsksForLoadsAndShowsNothing) {
    start(false);
    MarquonAds::VideoAd_RoundRobin = true;
    MarquonAds::setdata_orderstring(4, "admob");
    controller().loadReward_VideoAd();
    EXPECT_EQ(events(), Strings{"First RewardVideo Call"});
    // Audience Network, AdMob, Chartboost, StartApp and AppLovin are each asked once, in that order.
    EXPECT_EQ(calls(), (Strings{"fb.loadrewardedvideo", "admob.request_rewardvideo", "chartboost.cacherewardedvideo",
                                "startapp.request_rewardvideoad", "applovin.LoadRewardedInterstitial"}));
    // The loads just requested report after 0.1 seconds, and settle() steps 0.5 + 0.2 + 0.1 = 0.8
    // seconds, so an ad shown on late arrival would have had its chance before the screen is
    // checked.
    settle();
    EXPECT_FALSE(sb::AdScreen::fullScreen().has_value());
}

// A video watched to its end pays the one subscriber once, then the next video is preloaded.
TEST_F(RewardedTest, WatchedVideoRewardsTheSubscriberAndPreloads) {
    // AdMob's fill stays on after start-up, which is what lets the preload after the reward
    // succeed at the end of the test.
    start(true);
    sb::AdScreen::setViewer({sb::ViewerAction::Complete, 0.2});
    int paid = 0;
    // Subscribers live in a static event, so it is cleared first and the count can come only from
    // the one added next.
    AdsMainManagerController::removeall_rewardevent();
    AdsMainManagerController::videocomplete.subscribe([&] { ++paid; });
    MarquonAds::setdata_orderstring(4, "admob");
    controller().loadReward_VideoAd();
    // Steps only until the first payment, with the video's length plus two seconds as the limit.
    // The settle() after it leaves time for a second, wrong payment to show up and for the preload
    // to report.
    ASSERT_TRUE(stepUntil([&] { return paid > 0; }, sb::Sandbox::settings().rewardedVideoSeconds + 2.0));
    settle();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(events(), (Strings{"First RewardVideo Call", "RewardVideo Admob", "Video Reward"}));
    EXPECT_EQ(countLine("Manager Controller Give Reward."), 1);
    // The status line is written by the preload. AdMob has no field in it, so every flag reads
    // False although AdMob is the network in use.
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
    // Calls the AdMob show step directly, with no order list or cascade involved.
    controller().show_netowrk_video_Admob();
    // Runs past the video's full length, not just to the skip, so a payment tied to the video's
    // normal end would still be caught.
    stepReal(sb::Sandbox::settings().rewardedVideoSeconds + 1.0);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(countLine("Manager Controller Give Reward."), 0);
}

// ---- The cascade, through the real adapters ----------------------------------------------

struct CascadeCase {
    const char* name;
    // Applied before the ad manager exists; units not named here keep the fixture's fill
    // probability of zero.
    std::vector<std::pair<sb::Network, std::string_view>> fills = {};  // ad units that fill
    bool startAppFlagSet = false;  // is_videoAvailble set by hand (its adapter never sets it)
    // Compared as the leading events only; whatever is recorded after them is ignored.
    Strings events = {};
    // Compared in full, so the calls of a preload after the reward must be listed too.
    Strings calls = {};
    Strings shownBy = {};  // networks whose full-screen ad was watched, in order
};

class Cascade : public RewardedTest, public ::testing::WithParamInterface<CascadeCase> {};

// Each case runs one cascade from start to finish and looks at it from three sides: the events
// recorded, the adapter calls made and the networks that really put an ad on screen.
TEST_P(Cascade, ShowsTheFirstReadyStepOnly) {
    const CascadeCase& c = GetParam();
    for (const auto& [network, unit] : c.fills) fill(network, unit);
    createAdManager();
    // Must follow createAdManager(), which creates the adapter instance, and come before the
    // request that reads the flag.
    if (c.startAppFlagSet) AdsStartappAdController::instance->is_videoAvailble = true;
    MarquonAds::VideoAd_RoundRobin = true;
    sb::AdScreen::setViewer({sb::ViewerAction::Complete, 0.1});
    forget();
    // forget() does not move a mark in the ad record, so the position is kept here and the scan
    // below starts from it.
    const std::size_t recorded = sb::AdRecord::all().size();

    controller().loadReward_VideoAd();
    stepReal(sb::Sandbox::settings().rewardedVideoSeconds + 2.0);

    const Strings all = events();
    // Cuts the recorded events to the expected length before comparing. With two expected and
    // three recorded, the third is not looked at; with only one recorded, the shorter list fails
    // the comparison and the min() keeps the range within bounds.
    EXPECT_EQ(Strings(all.begin(), all.begin() + long(std::min(all.size(), c.events.size()))), c.events);
    EXPECT_EQ(calls(), c.calls);
    Strings shownBy;
    for (std::size_t i = recorded; i < sb::AdRecord::all().size(); ++i) {
        const sb::AdEvent& e = sb::AdRecord::all()[i];
        // A failed show counts as well as a completed one, so a second network that merely tried
        // to show would also break the expectation.
        if (e.kind == sb::AdEventKind::Viewer && (e.name == "complete" || e.name == "showFailed"))
            shownBy.emplace_back(sb::networkName(e.network));
    }
    EXPECT_EQ(shownBy, c.shownBy);
}

// What a preload asks for when neither the Audience Network nor AdMob has a video ready.
const Strings kPreload = {"fb.loadrewardedvideo", "admob.request_rewardvideo", "applovin.LoadRewardedInterstitial"};

// Joins the cascade's own calls to those of the preload that follows. In the Chartboost case 3 + 3
// gives six calls, with the Audience Network and AdMob loads appearing twice. The first list is
// taken by value, so it can be extended and returned.
Strings then(Strings first, const Strings& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// The call lists show how far each walk got. A network that is not ready is asked to load and the
// walk goes on; a show ends it. So StartApp's show keeps ironSource from being reached, while a
// mere StartApp request does not.
INSTANTIATE_TEST_SUITE_P(
    Steps, Cascade,
    ::testing::Values(
        // StartApp's flag wins over a ready ironSource video: only StartApp shows (what its SDK
        // holds: the full-page ad it loaded at start).
        CascadeCase{.name = "StartAppAndIronSourceReady",
                    .fills = {{sb::Network::IronSource, "rewardedVideo"}, {sb::Network::StartApp, "fullpage"}},
                    .startAppFlagSet = true,
                    .events = {"First RewardVideo Call", "RewardVideo StartApp"},
                    .calls = {"fb.loadrewardedvideo", "admob.request_rewardvideo", "chartboost.cacherewardedvideo",
                              "startapp.show_rewardad"},
                    .shownBy = {"startapp"}},
        // StartApp is asked for a video that shows when it arrives; ironSource's, ready now, shows
        // first, and the StartApp video on its way is not shown after it.
        CascadeCase{.name = "IronSourceShownWhileStartAppLoads",
                    .fills = {{sb::Network::IronSource, "rewardedVideo"}, {sb::Network::StartApp, "rewardedVideo"}},
                    .events = {"First RewardVideo Call", "RewardVideo ironsource"},
                    .calls = {"fb.loadrewardedvideo", "admob.request_rewardvideo", "chartboost.cacherewardedvideo",
                              "startapp.request_rewardvideoad", "ironsource.showRewardedVideo"},
                    .shownBy = {"ironsource"}},
        // Chartboost through the cascade reports its own event; its reward preloads the chain.
        CascadeCase{.name = "ChartboostByCascade",
                    .fills = {{sb::Network::Chartboost, "rewardedVideo"}},
                    .events = {"First RewardVideo Call", "RewardVideo Chartboost", "Video Reward"},
                    .calls = then({"fb.loadrewardedvideo", "admob.request_rewardvideo", "chartboost.showrewardedvideo"},
                                  kPreload),
                    .shownBy = {"chartboost"}},
        CascadeCase{.name = "AudienceNetworkFirst",
                    .fills = {{sb::Network::AudienceNetwork, kFbVideo[0]}, {sb::Network::AdMob, kVideo}},
                    .events = {"First RewardVideo Call", "RewardVideo Facebook", "Video Reward"},
                    // After the reward AdMob is ready and the Audience Network loads its next.
                    .calls = {"fb.ShowRewardedVideo", "fb.loadrewardedvideo"},
                    .shownBy = {"audience"}}),
    testing_support::caseName);

// The StartApp video passed over for ironSource's arrives later and is held in StartApp's SDK; the
// next interstitial moment reaching StartApp's house step shows a full-page ad, never that video.
TEST_F(RewardedTest, APassedOverStartAppVideoNeverPlaysAtAnInterstitialMoment) {
    fill(sb::Network::IronSource, "rewardedVideo");
    fill(sb::Network::StartApp, "rewardedVideo");
    // A separate unit from the video, so StartApp has a full-page ad to offer at the later
    // interstitial moment.
    fill(sb::Network::StartApp, "fullpage");
    createAdManager();
    MarquonAds::VideoAd_RoundRobin = true;
    sb::AdScreen::setViewer({sb::ViewerAction::Complete, 0.1});
    int paid = 0;
    AdsMainManagerController::removeall_rewardevent();
    AdsMainManagerController::videocomplete.subscribe([&] { ++paid; });
    controller().loadReward_VideoAd();
    stepReal(sb::Sandbox::settings().rewardedVideoSeconds + 2.0);
    ASSERT_EQ(events(), (Strings{"First RewardVideo Call", "RewardVideo ironsource"}));
    // Guards the rest of the test: if the StartApp video had never arrived, its absence later
    // would prove nothing.
    ASSERT_GT(countLine("Ad received reward video"), 0) << "the StartApp video arrived after ironSource's";
    settle();
    forget();

    controller().lastattempt = 0;
    controller().Load_BuitinInstertitial_real();
    // Long enough for a whole rewarded video, so a held one that wrongly played would finish and
    // show up in the checks below.
    stepReal(sb::Sandbox::settings().rewardedVideoSeconds + 2.0);
    // The count is not reset after the first request, so it also covers the ironSource video,
    // which pays nothing.
    EXPECT_EQ(paid, 0);
    const Strings all = events();
    EXPECT_EQ(std::count(all.begin(), all.end(), "Video Reward"), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), "ADShow StartApp"), 1);
    EXPECT_EQ(countLine("Rewarded Video Completed"), 0);
}

// AdMob has no video here, yet it is not asked for one: a loaded Audience Network video is enough
// to end the preload after its status line.
TEST_F(RewardedTest, PreloadWithTheAudienceNetworkLoadedOnlyWritesItsStatus) {
    fill(sb::Network::AudienceNetwork, kFbVideo[0]);
    start(false);
    controller().Request_RewardedVideoAd();
    EXPECT_EQ(debugLines(), Strings{"fb-TrueUn-FalseSt-FalseAd-FalseMp-irsFalse"});
    EXPECT_TRUE(calls().empty());
}

// ---- Every network's video, watched, skipped or failed ----------------------------------

enum class Watch { ToTheEnd, Skipped, ShowFails };

// A payment is expected only when the video is watched to its end and the network pays. The show
// event is expected in every case, including skipped and failed ones.
struct VideoCase {
    const char* name;
    sb::Network network = sb::Network::AdMob;
    const char* key = "";   // the rewarded order list; empty: StartApp, reached by the fall-back
    std::string_view unit;  // the network's rewarded ad unit
    bool pays = true;       // a video watched to its end raises videocomplete
    Watch watch = Watch::ToTheEnd;
    const char* event = "";  // the ad event of the show
};

class EveryNetworkVideo : public RewardedTest, public ::testing::WithParamInterface<VideoCase> {};

// Two screens offer the video one after the other, each clearing the subscribers first; the
// video is shown by the ordered walk of a list holding only its network.
TEST_P(EveryNetworkVideo, PaysTheLastSubscriberOncePerWatchedVideo) {
    const VideoCase& c = GetParam();
    // Changes only the fixture's copy of the settings. The fill() below hands that copy to the
    // sandbox, so this and failShow must be set before it.
    sandbox_.rewardedVideoSeconds = 0.5;
    // Set on the same ad unit that fill() then makes loadable, so the ad arrives as ready and
    // fails only when shown.
    if (c.watch == Watch::ShowFails) sandbox_.network(c.network).adUnits[std::string(c.unit)].failShow = true;
    fill(c.network, c.unit);
    createAdManager();
    // The skip comes at 0.2 seconds, inside the 0.5 second video. A ShowFails case gets the Skip
    // viewer too, but is expected to record showFailed instead.
    sb::AdScreen::setViewer({c.watch == Watch::ToTheEnd ? sb::ViewerAction::Complete : sb::ViewerAction::Skip, 0.2});
    int first = 0, second = 0;
    AdsMainManagerController::removeall_rewardevent();
    AdsMainManagerController::videocomplete.subscribe([&] { ++first; });
    // Removes the first screen's subscriber; without it both counters would rise on one video.
    AdsMainManagerController::removeall_rewardevent();
    AdsMainManagerController::videocomplete.subscribe([&] { ++second; });
    MarquonAds::setdata_orderstring(4, c.key);
    forget();

    controller().loadReward_VideoAd();
    stepReal(sb::Sandbox::settings().rewardedVideoSeconds + 2.0);

    // IronSource watched to the end gives 0 because it does not pay; AdMobSkipped gives 0 because
    // of the skip; AdMob watched to the end gives 1.
    const int paid = c.watch == Watch::ToTheEnd && c.pays ? 1 : 0;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, paid);
    const Strings all = events();
    EXPECT_EQ(std::count(all.begin(), all.end(), "Video Reward"), paid);
    // Recorded once whatever the viewer does, so it marks the show and not its outcome.
    EXPECT_EQ(std::count(all.begin(), all.end(), c.event), 1) << c.event;
    // The network's own ad was on screen (or failed to show there).
    const Strings acts = sb::AdRecord::names(c.network, sb::AdEventKind::Viewer);
    const char* act = c.watch == Watch::ToTheEnd ? "complete" : c.watch == Watch::Skipped ? "skip" : "showFailed";
    // Ties the result to the network under test: an ad from another network would leave this count
    // at zero.
    EXPECT_EQ(std::count(acts.begin(), acts.end(), act), 1) << act;
}

const sb::Network kAdMob = sb::Network::AdMob;
const sb::Network kFb = sb::Network::AudienceNetwork;
const sb::Network kUnity = sb::Network::UnityAds;
const sb::Network kChartboost = sb::Network::Chartboost;
const sb::Network kStartApp = sb::Network::StartApp;
const sb::Network kIronSource = sb::Network::IronSource;
const sb::Network kAppLovin = sb::Network::AppLovin;

// Chartboost's event differs by route: the ordered walk used here records "ADShow Chartboost",
// while the cascade above records "RewardVideo Chartboost". For the Audience Network only the
// custom placement fills, which is enough for its video to be ready.
INSTANTIATE_TEST_SUITE_P(
    Networks, EveryNetworkVideo,
    ::testing::Values(
        VideoCase{.name = "AdMob", .network = kAdMob, .key = "admob", .unit = kVideo, .event = "RewardVideo Admob"},
        VideoCase{.name = "AudienceNetwork",
                  .network = kFb,
                  .key = "fb",
                  .unit = kFbVideo[0],
                  .event = "RewardVideo Facebook"},
        VideoCase{.name = "UnityAds",
                  .network = kUnity,
                  .key = "unityad",
                  .unit = "rewardedVideo",
                  .event = "RewardVideo Unity"},
        VideoCase{.name = "Chartboost",
                  .network = kChartboost,
                  .key = "chartboost",
                  .unit = "rewardedVideo",
                  .event = "ADShow Chartboost"},
        VideoCase{.name = "StartApp", .network = kStartApp, .unit = "rewardedVideo", .event = "RewardVideo StartApp"},
        // Their videos report nothing to mediation: watched to the end, they pay nothing.
        VideoCase{.name = "IronSource",
                  .network = kIronSource,
                  .key = "ironsource",
                  .unit = "rewardedVideo",
                  .pays = false,
                  .event = "RewardVideo ironsource"},
        VideoCase{.name = "AppLovin",
                  .network = kAppLovin,
                  .key = "applovin",
                  .unit = "rewardedInterstitial",
                  .pays = false,
                  .event = "RewardVideo Applovin"},
        VideoCase{.name = "AdMobSkipped",
                  .network = kAdMob,
                  .key = "admob",
                  .unit = kVideo,
                  .watch = Watch::Skipped,
                  .event = "RewardVideo Admob"},
        VideoCase{.name = "AudienceNetworkSkipped",
                  .network = kFb,
                  .key = "fb",
                  .unit = kFbVideo[0],
                  .watch = Watch::Skipped,
                  .event = "RewardVideo Facebook"},
        VideoCase{.name = "UnityAdsSkipped",
                  .network = kUnity,
                  .key = "unityad",
                  .unit = "rewardedVideo",
                  .watch = Watch::Skipped,
                  .event = "RewardVideo Unity"},
        VideoCase{.name = "ChartboostSkipped",
                  .network = kChartboost,
                  .key = "chartboost",
                  .unit = "rewardedVideo",
                  .watch = Watch::Skipped,
                  .event = "ADShow Chartboost"},
        VideoCase{.name = "StartAppSkipped",
                  .network = kStartApp,
                  .unit = "rewardedVideo",
                  .watch = Watch::Skipped,
                  .event = "RewardVideo StartApp"},
        VideoCase{.name = "AdMobFailsToShow",
                  .network = kAdMob,
                  .key = "admob",
                  .unit = kVideo,
                  .watch = Watch::ShowFails,
                  .event = "RewardVideo Admob"},
        VideoCase{.name = "UnityAdsFailsToShow",
                  .network = kUnity,
                  .key = "unityad",
                  .unit = "rewardedVideo",
                  .watch = Watch::ShowFails,
                  .event = "RewardVideo Unity"}),
    testing_support::caseName);

}  // namespace
}  // namespace mediation_test
