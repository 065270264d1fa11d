// Levels played to their end as a user would run them: "stunt --autopilot L" finishes every level
// (the tier's payment, three credited bars, the unlock, the rating prompt or the completion panel
// with its interstitial), and a script that drives off the road fails through a fall volume, the
// same way twice for one seed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_test.h"

namespace {

// Runs the stunt program headless and offline, then judges each run only by the trace it prints.
// The output is cut into time, kind and text records, which small helpers search for a first
// match, a key's successive values or a label's last number. Parameterized tests let the autopilot
// finish each level and check money, unlocks, panels and slow motion. The remaining tests play
// twice with one seed in separate data folders and need identical output before they look at the
// events of the first run.
struct Line {
    double at = 0.0;
    std::string kind;
    std::string text;
};

// Splits at the first two tabs only, so further tabs stay in the text. Output with fewer than two
// tabs is skipped, but a line that has them must begin with a number, or std::stod throws.
std::vector<Line> lines(const std::string& out) {
    std::vector<Line> result;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        // With no first tab, tab + 1 wraps to 0 and this search simply starts at the beginning;
        // the check below still rejects the line.
        const auto second = line.find('\t', tab + 1);
        if (tab == std::string::npos || second == std::string::npos) continue;
        result.push_back(
            {std::stod(line.substr(0, tab)), line.substr(tab + 1, second - tab - 1), line.substr(second + 1)});
    }
    return result;
}

// The values a key was written with, in order.
std::vector<int> writes(const std::vector<Line>& trace, const std::string& key) {
    // rfind with position 0 matches only at the start, and the "=" keeps a longer key with the
    // same beginning from matching.
    std::vector<int> values;
    for (const Line& l : trace)
        if (l.kind == "store" && l.text.rfind(key + "=", 0) == 0)
            values.push_back(std::stoi(l.text.substr(key.size() + 1)));
    return values;
}

// Gives the earliest exact match, or null. The pointer refers into the trace, so the vector must
// outlive it and stay unchanged.
const Line* find(const std::vector<Line>& trace, const std::string& kind, const std::string& text) {
    for (const Line& l : trace)
        if (l.kind == kind && l.text == text) return &l;
    return nullptr;
}

// Later matches overwrite earlier ones, so a label rewritten several times yields its final value.
// For "X=+25" the offset of size + 2 skips "=+" and gives 25; -1 means the label was never shown
// so.
int lastShown(const std::vector<Line>& trace, const std::string& text) {
    int value = -1;
    for (const Line& l : trace)
        if (l.kind == "text" && l.text.rfind(text + "=+", 0) == 0) value = std::stoi(l.text.substr(text.size() + 2));
    return value;
}

class LevelEndRunTest : public testing_support::ProgramTest {
protected:
    // The data name becomes a folder inside the test's own folder, so runs given different names
    // share no saved state.
    testing_support::ProgramOutcome play(const std::string& data, std::vector<std::string> arguments) const {
        std::vector<std::string> args{"--headless", "--offline", "--data", (folder() / data).string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        return run(STUNT_PATH, args);
    }
};

class AutopilotFinishTest : public LevelEndRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutopilotFinishTest, FinishesTheLevelPaysItsTierAndOpensItsPanel) {
    const int level = GetParam();
    const auto o = play(
        "d", {"--autopilot", std::to_string(level), "--seconds", "330", "--trace", "store,text,active,log,press,time"});
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    EXPECT_EQ(find(trace, "press", "Reset_car"), nullptr) << "no car reset needed";
    EXPECT_EQ(find(trace, "active", "Canvas/FailText on"), nullptr) << "no failure";

    // Levels 0 to 4 pay 300, 5 to 8 pay 500 and 9 to 14 pay 1000.
    const int payment = level <= 4 ? 300 : level <= 8 ? 500 : 1000;
    const int time = lastShown(trace, "Canvas/PointsPanel/TIMEText");
    const int stunts = lastShown(trace, "Canvas/PointsPanel/STUNTSText");
    const int bonus = lastShown(trace, "Canvas/PointsPanel/BONUSText");
    // These floors also catch the -1 of a label that never appeared, before it enters the sums
    // below.
    ASSERT_GE(time, 20);
    ASSERT_GE(stunts, 30);
    ASSERT_GE(bonus, 10);
    // Each credit is its own write of the running total. On level 0 with bars of 20, 30 and 10 the
    // writes are 500, 800, 820, 850 and 860.
    EXPECT_EQ(writes(trace, "cashin"),
              (std::vector<int>{500, 500 + payment, 500 + payment + time, 500 + payment + time + stunts,
                                500 + payment + time + stunts + bonus}));
    // The sum shown starts from 300 on every level, not from the tier's payment: bars of 20, 30
    // and 10 read 360 on level 9 too.
    EXPECT_NE(find(trace, "text", "Canvas/PointsPanel/CashEarned= " + std::to_string(300 + time + stunts + bonus)),
              nullptr);
    // Only the last write counts. Finishing level 3 must leave level_number at 4 and compare at
    // 14; finishing level 14 leaves both at 15.
    EXPECT_EQ(writes(trace, "level_number").back(), level + 1);
    // Level 0 is open on a fresh install; the others were opened at once (compare 14) first.
    EXPECT_EQ(writes(trace, "compare").back(), level == 0 || level == 14 ? level + 1 : 14);

    // These levels must end in the rating prompt and the others in the completion panel, never
    // both.
    const bool rating = level == 0 || level == 4 || level == 14;
    const Line* prompt = find(trace, "active", "Canvas/RateusPanel on");
    const Line* complete = find(trace, "active", "Canvas/CompletePanel on");
    if (rating) {
        EXPECT_NE(prompt, nullptr);
        EXPECT_EQ(complete, nullptr);
    } else {
        ASSERT_NE(complete, nullptr);
        EXPECT_EQ(prompt, nullptr);
        // Other interstitials may appear earlier in the trace, so the ad is matched by the panel's
        // exact timestamp instead of by its first occurrence.
        bool asked = false;
        for (const Line& l : trace) asked |= l.at == complete->at && l.text == "*************ShowAd**************";
        EXPECT_TRUE(asked) << "the gp interstitial with the completion panel";
    }
}

// Each jump's slow motion (time scale 0.3) ends within a second of real time of the landing the
// driving panel calls out (trace times are real seconds).
TEST_P(AutopilotFinishTest, EachJumpsSlowMotionEndsWithinASecondOfItsLanding) {
    const int level = GetParam();
    const auto o = play("d", {"--autopilot", std::to_string(level), "--seconds", "330", "--trace", "text,active,time"});
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const auto isLanding = [](const Line& l) {
        return (l.kind == "active" && l.text == "Canvas/RcPanel/Hud/Callout on") ||
               (l.kind == "text" && l.text.rfind("Canvas/RcPanel/Hud/Callout/AirTime=AIR ", 0) == 0);
    };
    int stunts = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].kind != "time" || trace[i].text != "0.3") continue;
        ++stunts;
        const Line* landing = nullptr;
        std::size_t end = i + 1;
        // Scans to the next time scale change and keeps the first landing sign on the way. Slow
        // motion from 50.0, a landing at 51.2 and scale 1 at 52.0 give 0.8 seconds, which passes.
        for (; end < trace.size() && !(trace[end].kind == "time"); ++end)
            if (!landing && isLanding(trace[end])) landing = &trace[end];
        // Must stop the test here, because the checks below read trace[end].
        ASSERT_LT(end, trace.size()) << "the slow motion from " << trace[i].at << " s never ends";
        EXPECT_EQ(trace[end].text, "1");
        ASSERT_NE(landing, nullptr) << "no landing in the slow motion from " << trace[i].at << " s";
        EXPECT_LE(trace[end].at - landing->at, 1.0) << "the landing at " << landing->at << " s";
        EXPECT_GE(trace[end].at - landing->at, 0.0);
    }
    EXPECT_EQ(stunts > 0, level != 0) << "every level but the first has jumps";
}

// The range excludes its end, so levels 0 to 14 run, named Level0 to Level14.
INSTANTIATE_TEST_SUITE_P(Levels, AutopilotFinishTest, ::testing::Range(0, 15),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A first game of level 0 that steers hard right off the opening straight.
constexpr const char* kOffTheRoad = R"(at 0.1 press On_tickbutton
at 0.2 press On_consentokbutton
at 0 await GetReward      # the panels over the menu's first opening
at 0 await RateLater
at 0 await CloseDailyRewardPanel
at 28 press OnPlay
at 29 press LevelSelection 0
at 42 press ModleSelctionBtn
at 42.5 press game_start
at 43 axis Vertical 1
at 45 axis Horizontal 1
at 62 quit
)";

TEST_F(LevelEndRunTest, DrivingOffTheRoadFailsThroughAFallVolumeTheSameWayTwice) {
    const std::filesystem::path script = folder() / "off.txt";
    std::ofstream(script) << kOffTheRoad;
    const auto first = play("a", {"--script", script.string(), "--seed", "3"});
    // A fresh data folder makes the second run start from the same state as the first; with "a"
    // again it would find the first run's saves.
    const auto second = play("b", {"--script", script.string(), "--seed", "3"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);

    const auto trace = lines(first.out);
    const Line* failed = find(trace, "active", "Canvas/FailText on");
    ASSERT_NE(failed, nullptr);
    const Line* panel = find(trace, "active", "Canvas/FailPanel on");
    ASSERT_NE(panel, nullptr);
    std::vector<const Line*> scales;
    int ads = 0;
    for (const Line& l : trace) {
        // Drops what came before the failure, so that earlier scale changes and menu ads do not
        // enter the counts.
        if (l.at < failed->at) continue;
        if (l.kind == "time") scales.push_back(&l);
        ads += l.text == "*************ShowAd**************";
    }
    // Exactly two changes may follow: slow motion at the moment of failure, then the near
    // standstill when the panel opens.
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0]->text, "0.3");
    EXPECT_EQ(scales[0]->at, failed->at);
    EXPECT_EQ(scales[1]->text, "0.001");
    EXPECT_EQ(scales[1]->at, panel->at);
    // 1.5 scaled seconds at 0.3: 5 seconds of frames.
    EXPECT_NEAR(panel->at - failed->at, 5.0, 0.05);
    EXPECT_EQ(ads, 1) << "one gp interstitial";
    EXPECT_EQ(find(trace, "store", "level_number=1"), nullptr) << "a failure unlocks nothing";
}

TEST_F(LevelEndRunTest, OneSeedGivesOneTraceWithStuntsBoostsAndCreaturesInPlay) {
    // Level 9: three jumps in slow motion, a boost beside the line and the water's creatures.
    const auto first = play("a", {"--autopilot", "9", "--seconds", "215", "--seed", "5"});
    const auto second = play("b", {"--autopilot", "9", "--seconds", "215", "--seed", "5"});
    ASSERT_EQ(first.status, 0) << first.err;
    // Compares the whole output, timestamps included, so any difference in timing or order fails
    // too.
    EXPECT_EQ(first.out, second.out);
    const auto trace = lines(first.out);
    EXPECT_NE(find(trace, "time", "0.3"), nullptr);
    EXPECT_NE(find(trace, "log", "Fish is moving toward car"), nullptr);
    EXPECT_NE(find(trace, "active", "Canvas/CompletePanel on"), nullptr);
}

}  // namespace
