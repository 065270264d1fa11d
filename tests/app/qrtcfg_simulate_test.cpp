// qrtcfg simulate, run as a program on configuration documents written by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/sdk/sdk_test_support.h"
#include "tests/support/program_test.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using sdk_tests::ConfigDoc;

struct Outcome {
    int status = -1;
    std::vector<json> lines;  // the output, one JSON value per line
    std::string err;
};

class SimulateTest : public testing_support::ProgramTest {
protected:
    std::string document(const std::string& name, const ConfigDoc& doc) const {
        const fs::path path = folder() / name;
        std::ofstream(path, std::ios::binary) << doc.xml();
        return path.string();
    }

    // Runs "qrtcfg simulate" with the arguments.
    Outcome simulate(const std::vector<std::string>& args) const {
        std::vector<std::string> command{"simulate"};
        command.insert(command.end(), args.begin(), args.end());
        const testing_support::ProgramOutcome raw = run(QRTCFG_PATH, command);
        Outcome o{raw.status, {}, raw.err};
        std::istringstream lines(raw.out);
        for (std::string line; std::getline(lines, line);) o.lines.push_back(json::parse(line));
        return o;
    }

    // The lines printed for CALL number `n` (0 first): from after the previous state line to its
    // own state line, which is left out.
    static std::vector<json> ofCall(const Outcome& o, int n) {
        std::vector<json> call;
        int seen = 0;
        for (const json& line : o.lines) {
            if (line["t"] == "state") {
                if (seen++ == n) return call;
                call.clear();
                continue;
            }
            call.push_back(line);
        }
        return {};
    }
    static json stateAfter(const Outcome& o, int n) {
        int seen = 0;
        for (const json& line : o.lines)
            if (line["t"] == "state" && seen++ == n) return line;
        return nullptr;
    }
    static std::vector<std::string> named(const std::vector<json>& lines, const std::string& kind) {
        std::vector<std::string> names;
        for (const json& line : lines)
            if (line["t"] == kind) names.push_back(line.contains("name") ? line["name"] : line["text"]);
        return names;
    }
};

TEST_F(SimulateTest, OrderedWalkShowsTheReadyNetworkInOrder) {
    const std::string local = document("local.xml", ConfigDoc::local().set("GpAdOrder", "fb,admob"));
    const Outcome o = simulate({"--ready", "admob.interstitial", local, "--", "gp"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> expected = {
        {{"t", "debug"}, {"text", "facebook Func Called . . . . ."}},
        {{"t", "call"}, {"name", "fb.loadinterstitial"}},
        {{"t", "debug"}, {"text", "DISPOSE"}},
        {{"t", "debug"}, {"text", "Admob Func Called . . . . ."}},
        {{"t", "event"}, {"name", "ADShow Admob"}},
        {{"t", "call"}, {"name", "admob.show_interestitial"}},
        {{"t", "debug"}, {"text", "show Admob interestitial"}},
    };
    const std::vector<json> call = ofCall(o, 0);
    ASSERT_GE(call.size(), expected.size());
    EXPECT_EQ(std::vector<json>(call.begin(), call.begin() + long(expected.size())), expected);
    // Then the Audience Network walks its ID chain in vain, while the AdMob adapter's next
    // interstitial (asked for at once) fills before the CALL ends.
    const std::vector<std::string> lines = named(call, "debug");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Interstitial_HandleAdLoaded event received."), 1);
    EXPECT_EQ(named(call, "event"), std::vector<std::string>{"ADShow Admob"});
    EXPECT_EQ(stateAfter(o, 0), (json{{"t", "state"}, {"count_Network", 0}, {"max_attempt", 0}, {"lastattempt", 0},
                                      {"countlastattempt", 0}, {"ban_attempt", 0}}));
}

TEST_F(SimulateTest, RoundRobinWithNothingReadyGivesUpAfterTwelveSlots) {
    const std::string local = document("local.xml", ConfigDoc::local().set("AD_RoundRobin", "true"));
    const Outcome o = simulate({local, "--", "gp", "exit"});
    ASSERT_EQ(o.status, 0) << o.err;
    // "gp" asks every network but Unity Ads (which fetches by itself) on each of its two sweeps,
    // ironSource and AppLovin through their SDKs; the exit ring has no AdMob slot and begins its
    // second sweep at the empty slot. Both end in the house fall-back's two StartApp requests.
    using Calls = std::vector<std::string>;
    const Calls sweep = {"fb.loadinterstitial", "admob.Request_AdmobInterestitial", "chartboost.casheinstertital",
                         "ironsource.loadInterstitial", "applovin.preloadInterstitial"};
    const Calls exitTail = {"chartboost.casheinstertital", "ironsource.loadInterstitial",
                            "applovin.preloadInterstitial"};
    const Calls house = {"startapp.request_interstad", "startapp.request_interstad"};
    Calls gp = sweep, exit = {"fb.loadinterstitial"};
    for (const Calls* part : {&sweep, &house}) gp.insert(gp.end(), part->begin(), part->end());
    for (const Calls* part : {&exitTail, &exitTail, &house}) exit.insert(exit.end(), part->begin(), part->end());
    EXPECT_EQ(named(ofCall(o, 0), "call"), gp);
    EXPECT_EQ(named(ofCall(o, 1), "call"), exit);
    EXPECT_EQ(stateAfter(o, 0)["count_Network"], 12);
    EXPECT_EQ(stateAfter(o, 1)["count_Network"], 24);
    EXPECT_EQ(stateAfter(o, 1)["max_attempt"], 0);
}

TEST_F(SimulateTest, HouseFallBackOpensTheReadyHouseScreen) {
    const std::string local = document("local.xml", ConfigDoc::local().set("GpAdOrder", ""));
    const std::string account = document("account.xml", ConfigDoc::account());
    const Outcome o = simulate({"--ready", "fullscreen", local, account, "--", "gp"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> call = ofCall(o, 0);
    EXPECT_EQ(named(call, "event"), (std::vector<std::string>{"ADShow Not AT ALL", "ADShow fullscreen"}));
    EXPECT_EQ(call.back(), (json{{"t", "scene"}, {"load", 3}}));
    EXPECT_EQ(stateAfter(o, 0)["lastattempt"], 3);
}

TEST_F(SimulateTest, CountersStartWhereSetAndCarryAcrossCalls) {
    const std::string local = document("local.xml", ConfigDoc::local().set("AD_BannerRoundRobin", "true"));
    const Outcome o = simulate({"--set", "ban_attempt=1", "--set=lastattempt=2", local, "--", "banner", "banner"});
    ASSERT_EQ(o.status, 0) << o.err;
    // From the Audience Network step: AdMob is not asked, the lap ends at the fall-back.
    EXPECT_EQ(named(ofCall(o, 0), "event"), (std::vector<std::string>{"First Banner", "NotATALL Banner"}));
    EXPECT_EQ(named(ofCall(o, 0), "call"), std::vector<std::string>{"fb.loadbanner"});
    EXPECT_EQ(stateAfter(o, 1)["ban_attempt"], 1);
    EXPECT_EQ(stateAfter(o, 1)["lastattempt"], 2);
}

// The local document sets neither AdmobVideo nor AdmobNormalBanner: both ad units are empty.
TEST_F(SimulateTest, ReadyFillsOnlyTheKindsItNamesWhenTheirAdUnitsAreTheSame) {
    const std::string local = document("local.xml", ConfigDoc::local()
                                                         .set("RewardVideoAdOrder", "admob")
                                                         .set("BannerAdOrder", "admob"));
    const Outcome video = simulate({"--ready", "admob.banner", local, "--", "video", "banner"});
    ASSERT_EQ(video.status, 0) << video.err;
    EXPECT_EQ(named(ofCall(video, 0), "event"), (std::vector<std::string>{"First RewardVideo Call", "RewardVideo StartApp"}));
    EXPECT_EQ(named(ofCall(video, 1), "event"), (std::vector<std::string>{"First Banner", "ADShow Banner Admob"}));

    const Outcome banner = simulate({"--ready", "admob.video", local, "--", "banner", "video"});
    ASSERT_EQ(banner.status, 0) << banner.err;
    EXPECT_EQ(named(ofCall(banner, 0), "event"), (std::vector<std::string>{"First Banner", "NotATALL Banner"}));
    EXPECT_EQ(named(ofCall(banner, 1), "event"),
              (std::vector<std::string>{"First RewardVideo Call", "RewardVideo Admob", "Video Reward"}));
}

TEST_F(SimulateTest, RejectsBadUsageBeforeRunning) {
    const std::string local = document("local.xml", ConfigDoc::local());
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : {Case{{local, "--", "pause"}, "unknown CALL pause"},
                          Case{{local, "gp"}, "followed by at least one CALL"},
                          Case{{"--", "gp"}, "at least one document"},
                          Case{{"--ready", "admob.native", local, "--", "gp"}, "unknown entry \"admob.native\""},
                          Case{{"--set", "count_Network=-1", local, "--", "gp"}, "0 or more"},
                          // So large that the controller's next step would overflow it.
                          Case{{"--set", "count_Network=2147483647", local, "--", "gp"}, "at most 1000000"},
                          Case{{"--set", "countlastattempt=2147483647", local, "--", "gp"}, "at most 1000000"},
                          // The banner ring has three steps, 0 to 2.
                          Case{{"--set", "ban_attempt=3", local, "--", "banner"}, "ban_attempt: N must be 0, 1 or 2"},
                          Case{{"--set", "total_attempt=3", local, "--", "gp"}, "NAME=N"}}) {
        const Outcome o = simulate(c.args);
        EXPECT_EQ(o.status, 2) << c.message;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_TRUE(o.lines.empty());
    }
}

}  // namespace
