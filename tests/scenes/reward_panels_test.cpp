// The menu's welcome, rate and daily-reward panels by their three configuration flags over
// several openings, the daily prizes booked to "MY_REWARD_KEY" only, and the watch-video button's
// one completion handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "mediation/ads_main_manager_controller.h"
#include "platform/analytics.h"
#include "platform/daily_rewards.h"
#include "platform/device.h"
#include "scenes/build_list.h"
#include "sdk/marquon_ads.h"
#include "tests/mediation/mediation_fixture.h"
#include "tests/support/headless_test.h"

namespace {

// Drives the menu scene headlessly: a test sets the three static flags, opens the menu as often as
// it needs, and compares the entry on show and the stored keys after each step. Flags must be set
// before openMenu, since the menu chooses its entry as it opens. Stored keys carry the choice from
// one opening to the next, so the order of openings matters. The prize tests replace the
// calendar's clock to move between days, and the last test uses the mediation fixture because its
// button needs an ad manager.
class RewardPanelsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scenes::addBuildList();
        platform::DailyRewardsSettings calendar;
        // Leaves claiming to the tests, which press Claim or call claim() at the moment they want
        // to check.
        calendar.autoClaim = false;
        platform::DailyRewards::configure(calendar);
    }
    static void setFlags(bool welcome, bool rate, bool daily) {
        MarquonAds::AD_WellcomeRewardFlag = welcome;
        MarquonAds::RatePanelMainD = rate;
        MarquonAds::AD_DailyRewardFlag = daily;
    }
    void openMenu() {
        if (!started_) {
            // The runtime is started once per test; later openings load the scene by name, so
            // static flags and stored keys carry over.
            runtime().start(4);
            started_ = true;
        } else {
            engine::SceneManager::load("GUI");
        }
        // A load takes effect at the end of its frame, so the second frame is the first one that
        // runs the new menu.
        stepFrames(2);
    }
    static bool shown(const char* name) { return engine::findObject(name) != nullptr; }
    // Which of the three entries the menu shows: "welcome", "rate", "daily" or "".
    static std::string entry() {
        // Names are appended rather than returned at the first match: two panels at once give
        // "welcomerate", which equals no expected value and fails the test.
        std::string shownEntries;
        if (shown("WelcomePanel")) shownEntries += "welcome";
        if (shown("RatePanel")) shownEntries += "rate";
        // The daily entry counts only with its button, since the panel alone gives the player no
        // way into the calendar.
        if (shown("DailyRewardPanel") && shown("DailyRewardButton")) shownEntries += "daily";
        return shownEntries;
    }

    bool started_ = false;
};

struct FlagsCase {
    const char* name;
    bool welcome, rate, daily;
    // The length also sets how many times the menu is opened.
    std::vector<std::string> openings;  // what each opening shows, first to last
};

class RewardFlagsTest : public RewardPanelsTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(RewardFlagsTest, EachOpeningShowsAtMostOneEntry) {
    const FlagsCase& c = GetParam();
    setFlags(c.welcome, c.rate, c.daily);
    for (std::size_t i = 0; i < c.openings.size(); ++i) {
        openMenu();
        EXPECT_EQ(entry(), c.openings[i]) << "opening " << i + 1;
    }
    // A key is written when its panel is shown, so it matches its flag only if the case lists
    // enough openings for every enabled panel to have its turn. With all flags on, the rate key
    // appears at the second opening.
    EXPECT_EQ(engine::Prefs::hasKey("WellcomeReward"), c.welcome);
    EXPECT_EQ(engine::Prefs::hasKey("RatePanal"), c.rate);
    EXPECT_EQ(engine::Prefs::getInt("cashin"), 500) << "no panel pays cash";
}

// Welcome and rate each take one opening, in that order, and daily fills every later one. With
// rate alone, the openings after the first show nothing.
INSTANTIATE_TEST_SUITE_P(Flags, RewardFlagsTest,
                         ::testing::Values(FlagsCase{"allOff", false, false, false, {"", "", ""}},
                                           FlagsCase{"allOn", true, true, true, {"welcome", "rate", "daily"}},
                                           FlagsCase{
                                               "welcomeAndDaily", true, false, true, {"welcome", "daily", "daily"}},
                                           FlagsCase{"rateAndDaily", false, true, true, {"rate", "daily", "daily"}},
                                           FlagsCase{"rateOnly", false, true, false, {"rate", "", ""}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RewardPanelsTest, TheWelcomeButtonLeadsToTheRatePanelOnceThenToTheDailyRewards) {
    setFlags(true, true, true);
    openMenu();
    ASSERT_EQ(entry(), "welcome");
    EXPECT_TRUE(logged(" AD_WellcomeRewardFlag true"));
    ASSERT_TRUE(engine::Ui::press("GetReward"));
    EXPECT_EQ(entry(), "rate");
    EXPECT_TRUE(logged("RatePanelMainD true"));
    // Coming through the welcome button uses up the rate panel's single showing, just as a menu
    // opening would, so the reopening below goes straight to daily.
    EXPECT_EQ(engine::Prefs::getInt("RatePanal"), 1);
    ASSERT_TRUE(engine::Ui::press("RateLater"));
    EXPECT_EQ(entry(), "daily");
    openMenu();
    EXPECT_EQ(entry(), "daily") << "the rate panel was shown through the welcome button";
    EXPECT_TRUE(logged("Daily bonus"));
}

TEST_F(RewardPanelsTest, WelcomeOnRateOffDailyOnTheWelcomeButtonOpensTheDailyRewards) {
    setFlags(true, false, true);
    openMenu();
    ASSERT_TRUE(engine::Ui::press("GetReward"));
    EXPECT_EQ(entry(), "daily");
    // With rate off the key stays unwritten, which leaves the panel's one showing available for a
    // later configuration.
    EXPECT_FALSE(engine::Prefs::hasKey("RatePanal"));
}

TEST_F(RewardPanelsTest, RateTurnedOnByALaterConfigurationShowsTheRatePanelOnce) {
    setFlags(true, false, true);
    openMenu();
    ASSERT_EQ(entry(), "welcome");
    openMenu();
    ASSERT_EQ(entry(), "daily");
    // The third opening finds the flag on and no key yet, so rate comes before daily once more;
    // the fourth finds the key.
    MarquonAds::RatePanelMainD = true;
    openMenu();
    EXPECT_EQ(entry(), "rate");
    openMenu();
    EXPECT_EQ(entry(), "daily");
}

TEST_F(RewardPanelsTest, RatingReportsItsEventOpensTheStorePageAndLeadsToTheDailyRewards) {
    setFlags(false, true, true);
    openMenu();
    ASSERT_TRUE(engine::Ui::press("RateNow"));
    int events = 0;
    // Each comparison adds 0 or 1, so a repeated report would give 2 and fail.
    for (const auto& e : platform::Analytics::events()) events += e.service == "flurry" && e.name == "RateUs MainMenu";
    EXPECT_EQ(events, 1);
    ASSERT_FALSE(platform::Device::linksOpened().empty());
    EXPECT_TRUE(platform::Device::linksOpened().back().starts_with("market://details?id="));
    EXPECT_EQ(entry(), "daily");
}

TEST_F(RewardPanelsTest, DailyPrizesAddUpUnderTheirOwnKeyAndNeverTouchTheCash) {
    double now = 1'000'000.0;
    // The lambda holds now by reference, so adding to now later moves the calendar without setting
    // the clock again.
    platform::DailyRewards::setClock([&now] { return now; });
    setFlags(false, false, true);
    openMenu();
    ASSERT_TRUE(engine::Ui::press("OnDailyRewardButtonClicked"));
    EXPECT_TRUE(platform::DailyRewards::isPanelShown());
    ASSERT_TRUE(engine::Ui::press("Claim"));
    // Only the closing of the calendar is given a frame; the prize is booked within the press, as
    // the second claim below shows by reading the total at once.
    stepFrames(1);
    EXPECT_FALSE(shown("DailyReward")) << "the calendar closes with the package's panel";
    const platform::DailyPrize first = *platform::DailyRewards::prize(0);
    EXPECT_EQ(engine::Prefs::getInt("MY_REWARD_KEY"), first.amount);
    EXPECT_TRUE(logged(first.unit + " " + std::to_string(first.amount)));

    // One day of 86400 seconds makes the second prize claimable, so the total becomes prize 0 plus
    // prize 1.
    now += 86400.0;
    openMenu();
    ASSERT_TRUE(engine::Ui::press("OnDailyRewardButtonClicked"));
    ASSERT_TRUE(engine::Ui::press("Claim"));
    EXPECT_EQ(engine::Prefs::getInt("MY_REWARD_KEY"), first.amount + platform::DailyRewards::prize(1)->amount);
    EXPECT_EQ(engine::Prefs::getInt("cashin"), 500);
    platform::DailyRewards::setClock({});
}

// The prize total stops at the largest 32-bit value; a power cut in a claim books neither the day
// nor its prize.
TEST_F(RewardPanelsTest, APrizeTotalStopsAtTheLargestValueAndAClaimIsWholeOrNothing) {
    double now = 1'000'000.0;
    platform::DailyRewards::setClock([&now] { return now; });
    setFlags(false, false, true);
    openMenu();
    ASSERT_TRUE(engine::Ui::press("OnDailyRewardButtonClicked"));
    // The cut falls at the write of the total, where a claim saved piece by piece would keep the
    // prize with the day still open. Both checks must find the state from before the press.
    ASSERT_TRUE(killedAfterWriting("MY_REWARD_KEY", [] { engine::Ui::press("Claim"); }));
    EXPECT_FALSE(engine::Prefs::hasKey("MY_REWARD_KEY"));
    EXPECT_TRUE(platform::DailyRewards::isClaimAvailable()) << "the day was not used up";

    // One below the limit, so a prize of 2 or more would overflow a plain int addition; the total
    // must stop at 2147483647 instead of turning negative.
    engine::Prefs::setInt("MY_REWARD_KEY", 2147483647 - 1);
    ASSERT_TRUE(engine::Ui::press("Claim"));
    EXPECT_EQ(engine::Prefs::getInt("MY_REWARD_KEY"), 2147483647);
    platform::DailyRewards::setClock({});
}

TEST_F(RewardPanelsTest, APrizeClaimedAfterTheMenuIsGoneIsNotBooked) {
    setFlags(false, false, true);
    openMenu();
    engine::SceneManager::load(1);
    stepFrames(2);
    // The claim itself succeeds, but the booking belongs to the menu, which the load of scene 1
    // has replaced, so no total is written.
    ASSERT_TRUE(platform::DailyRewards::claim());
    EXPECT_FALSE(engine::Prefs::hasKey("MY_REWARD_KEY"));
}

class WatchVideoTest : public mediation_test::MediationTest {};

TEST_F(WatchVideoTest, TwoPressesLeaveOneHandlerAndACompletedVideoPaysNothing) {
    scenes::addBuildList();
    createAdManager();
    engine::SceneManager::load("GUI");
    stepFrames(2);
    // Drops what start-up recorded, so that the two calls counted below come from the presses
    // alone.
    forget();
    ASSERT_TRUE(engine::Ui::press("showvideo"));
    ASSERT_TRUE(engine::Ui::press("showvideo"));
    // Both presses request a video, yet the handler must not pile up: with two registered, one
    // finished video would run it twice.
    EXPECT_EQ(AdsMainManagerController::videocomplete.count(), 1);
    const std::vector<std::string> asked = events();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "First RewardVideo Call"), 2);
    const int cash = engine::Prefs::getInt("cashin");
    // Called directly in place of a video played to its end. Cash is read just before, so the
    // check does not depend on the starting balance.
    controller().give_Reward();
    EXPECT_EQ(engine::Prefs::getInt("cashin"), cash);
    EXPECT_EQ(engine::Ui::textOf("Cashin"), std::to_string(cash));
}

}  // namespace
