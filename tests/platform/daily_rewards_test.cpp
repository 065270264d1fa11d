/*
 * Exercises the daily reward calendar against a clock that the tests move by hand, so whole days
 * pass without waiting. The fixture installs a three-day calendar, that clock and a handler that
 * logs the index of each claimed day. Tests then move now_, claim, and compare the log with the
 * expected days. The two panel tests replace the configuration with one that claims by itself and
 * drive the panel's timer with stepReal, which leaves now_ alone.
 */
#include "platform/daily_rewards.h"

#include <gtest/gtest.h>

#include "engine/key_value_store.h"
#include "tests/platform/platform_fixture.h"

namespace {

using platform::DailyRewards;

constexpr double day = 86400;

class DailyRewardsTest : public platform_tests::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        DailyRewards::configure({.days = {{"coins", 100}, {"coins", 200}, {"gems", 3}},
                                 .claimIntervalSeconds = day,
                                 .streakResetSeconds = 2 * day,
                                 .autoClaim = false});
        DailyRewards::setClock([this] { return now_; });
        DailyRewards::addPrizeClaimedHandler([this](int d) { claimed_.push_back(d); });
    }

    double now_ = 1.7e9;
    std::vector<int> claimed_;
};

TEST_F(DailyRewardsTest, ClaimsFollowTheCalendarAndWrapAround) {
    EXPECT_EQ(DailyRewards::currentDay(), 0);
    ASSERT_TRUE(DailyRewards::isClaimAvailable());
    ASSERT_TRUE(DailyRewards::claim());
    EXPECT_EQ(claimed_, std::vector<int>{0});

    // The same day again is refused and raises nothing.
    EXPECT_FALSE(DailyRewards::isClaimAvailable());
    EXPECT_FALSE(DailyRewards::claim());
    EXPECT_DOUBLE_EQ(DailyRewards::secondsUntilClaim(), day);
    EXPECT_EQ(DailyRewards::currentDay(), 1);

    for (int i = 0; i < 3; ++i) {
        // The extra minute puts each step past the one-day interval but far below the two-day
        // reset. The three claims therefore give days 1 and 2 and then 0, because the calendar has
        // three entries.
        now_ += day + 60;
        ASSERT_TRUE(DailyRewards::claim()) << i;
    }
    EXPECT_EQ(claimed_, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(DailyRewardsTest, AMissedDayStartsTheCalendarAgain) {
    ASSERT_TRUE(DailyRewards::claim());
    now_ += day;
    ASSERT_TRUE(DailyRewards::claim());
    // Two claims have brought the calendar to day 2. A gap of exactly two days already counts as a
    // missed day, so the next claim is day 0 again.
    now_ += 2 * day;
    EXPECT_EQ(DailyRewards::currentDay(), 0);
    ASSERT_TRUE(DailyRewards::claim());
    EXPECT_EQ(claimed_, (std::vector<int>{0, 1, 0}));
}

TEST_F(DailyRewardsTest, TheStateIsStoredInThePersistentStore) {
    ASSERT_TRUE(DailyRewards::claim());
    EXPECT_EQ(engine::Prefs::getInt("DailyRewardsLastClaimDay", -1), 0);
    EXPECT_DOUBLE_EQ(std::stod(engine::Prefs::getString("DailyRewardsLastClaimTime")), now_);
    // A clock set back does not lock the calendar for the time it was set back by.
    now_ -= 30 * day;
    EXPECT_DOUBLE_EQ(DailyRewards::secondsUntilClaim(), day);
    // The stored claim was made 30 days ahead of the set-back clock and is still 29 days ahead
    // after this step. The claim opens all the same, so the wait must run from the set-back time,
    // not from the old claim.
    now_ += day;
    EXPECT_TRUE(DailyRewards::isClaimAvailable());
    // Unusable stored values read as no claim yet.
    engine::Prefs::setString("DailyRewardsLastClaimTime", "yesterday");
    EXPECT_EQ(DailyRewards::currentDay(), 0);
    EXPECT_TRUE(DailyRewards::isClaimAvailable());
}

TEST_F(DailyRewardsTest, PrizeLookUp) {
    auto third = DailyRewards::prize(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->unit, "gems");
    EXPECT_EQ(third->amount, 3);
    // Days count from 0, so 2 is the last of the three entries; an index on either side of the
    // range gives an empty result.
    EXPECT_FALSE(DailyRewards::prize(3));
    EXPECT_FALSE(DailyRewards::prize(-1));
}

TEST_F(DailyRewardsTest, TheScriptedPlayerClaimsAndClosesThePanel) {
    DailyRewards::configure({.days = {{"coins", 100}, {"coins", 200}}, .autoClaim = true, .claimSeconds = 2.0});
    DailyRewards::showPanel();
    EXPECT_TRUE(DailyRewards::isPanelShown());
    stepReal(1.9);
    EXPECT_TRUE(claimed_.empty());
    stepReal(0.2);
    EXPECT_EQ(claimed_, std::vector<int>{0});
    EXPECT_FALSE(DailyRewards::isPanelShown());

    // Opened again the same day: nothing to claim, the panel still closes.
    DailyRewards::showPanel();
    stepReal(2.1);
    EXPECT_EQ(claimed_, std::vector<int>{0});
    EXPECT_FALSE(DailyRewards::isPanelShown());
}

TEST_F(DailyRewardsTest, APanelClosedByThePlayerIsNotClaimedFromLater) {
    DailyRewards::configure({.days = {{"coins", 100}}, .autoClaim = true, .claimSeconds = 2.0});
    DailyRewards::showPanel();
    stepReal(1.0);
    DailyRewards::hidePanel();
    stepReal(2.0);
    EXPECT_TRUE(claimed_.empty());
}

}  // namespace
