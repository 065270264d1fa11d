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
    EXPECT_EQ(stateAfter(o, 0), (json{{"t", "state"},
                                      {"count_Network", 0},
                                      {"max_attempt", 0},
                                      {"lastattempt", 0},
                                      {"countlastattempt", 0},
                                      {"ban_attempt", 0}}));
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
    // The picture reports its impression once its screen is up.
    ASSERT_GE(call.size(), 2u);
    EXPECT_EQ(call[call.size() - 2], (json{{"t", "scene"}, {"load", 3}}));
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
    const std::string local =
        document("local.xml", ConfigDoc::local().set("RewardVideoAdOrder", "admob").set("BannerAdOrder", "admob"));
    const Outcome video = simulate({"--ready", "admob.banner", local, "--", "video", "banner"});
    ASSERT_EQ(video.status, 0) << video.err;
    EXPECT_EQ(named(ofCall(video, 0), "event"),
              (std::vector<std::string>{"First RewardVideo Call", "RewardVideo StartApp"}));
    EXPECT_EQ(named(ofCall(video, 1), "event"), (std::vector<std::string>{"First Banner", "ADShow Banner Admob"}));

    const Outcome banner = simulate({"--ready", "admob.video", local, "--", "banner", "video"});
    ASSERT_EQ(banner.status, 0) << banner.err;
    EXPECT_EQ(named(ofCall(banner, 0), "event"), (std::vector<std::string>{"First Banner", "NotATALL Banner"}));
    EXPECT_EQ(named(ofCall(banner, 1), "event"),
              (std::vector<std::string>{"First RewardVideo Call", "RewardVideo Admob", "Video Reward"}));
}

// Each network's video, watched to its end in the simulation, tells the video call's subscriber
// once; ironSource and AppLovin videos pay nothing.
TEST_F(SimulateTest, WatchedVideoOfEachNetworkTellsTheSubscriberOnceWhenItPays) {
    struct Case {
        const char* network;
        const char* key;  // the rewarded order list; empty: StartApp, reached by the fall-back
        bool pays;
    };
    for (const Case& c : {Case{"admob", "admob", true}, Case{"fb", "fb", true}, Case{"unityad", "unityad", true},
                          Case{"chartboost", "chartboost", true}, Case{"startapp", "", true},
                          Case{"ironsource", "ironsource", false}, Case{"applovin", "applovin", false}}) {
        SCOPED_TRACE(c.network);
        const std::string local = document(
            "local.xml", ConfigDoc::local().set("RewardVideoAdOrder", c.key).set("AppLovin", "applovin-sdk-key"));
        const Outcome o = simulate({"--ready", std::string(c.network) + ".video", local, "--", "video", "video"});
        ASSERT_EQ(o.status, 0) << o.err;
        for (int n = 0; n < 2; ++n) {
            const std::vector<json> lines = ofCall(o, n);
            const auto told =
                std::count_if(lines.begin(), lines.end(), [](const json& l) { return l["t"] == "videocomplete"; });
            EXPECT_EQ(told, c.pays ? 1 : 0) << "call " << n;
            const std::vector<std::string> events = named(lines, "event");
            EXPECT_EQ(std::count(events.begin(), events.end(), "Video Reward"), told);
        }
    }
}

TEST_F(SimulateTest, RejectsBadUsageBeforeRunning) {
    const std::string local = document("local.xml", ConfigDoc::local());
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c :
         {Case{{local, "--", "pause"}, "unknown CALL pause"}, Case{{local, "gp"}, "followed by at least one CALL"},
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

// ---- A replay with every network in every order and random fills --------------------------

// What the interstitial walk asks of one network (from the network tables of mediation).
struct Step {
    std::string key, request, show, orderedEvent, ringEvent;
};
const std::vector<Step> kSteps = {
    {"admob", "admob.Request_AdmobInterestitial", "admob.show_interestitial", "ADShow Admob", "ADShow Admob"},
    {"fb", "fb.loadinterstitial", "fb.ShowInterstitial", "ADShow Facebook", "ADShow Facebook"},
    {"unityad", "", "unityad.show_interestAd", "ADShow UnityAD", "ADShow UnityAD"},
    {"chartboost", "chartboost.casheinstertital", "chartboost.showinstertitial", "ADShow Chartboost",
     "Chartboost Ad show"},
    {"ironsource", "ironsource.loadInterstitial", "ironsource.showInterstitial", "ADShow ironsource",
     "ironSource Ad show"},
    {"applovin", "applovin.preloadInterstitial", "applovin.ShowInterstitial", "ADShow Aplovin", "aplovin Ad show"},
};
const Step* step(const std::string& key) {
    for (const Step& s : kSteps)
        if (s.key == key) return &s;
    return nullptr;
}

// The calls the walk makes when `shown` (a key, or "" for none) is the one ready network: the
// ordered walk of `order` three times, or the ring from `count`/`max` (updated); the house
// fall-back's own calls are left out.
std::vector<std::string> walk(bool ring, bool exit, const std::vector<std::string>& order, const std::string& shown,
                              int& count, int& max) {
    std::vector<std::string> calls;
    auto at = [&](const Step& s) {
        if (s.key == shown) {
            calls.push_back(s.show);
            return true;
        }
        if (!s.request.empty()) calls.push_back(s.request);
        return false;
    };
    if (!ring) {
        for (int pass = 0; pass < 3; ++pass)
            for (const std::string& key : order)
                if (at(*step(key))) return calls;
        return calls;
    }
    const std::vector<std::string> slots =
        exit ? std::vector<std::string>{"fb", "", "unityad", "chartboost", "ironsource", "applovin"}
             : std::vector<std::string>{"fb", "unityad", "admob", "chartboost", "ironsource", "applovin"};
    while (true) {
        const int slot = count % 6;
        ++count;
        if (!slots[slot].empty() && at(*step(slots[slot]))) {
            if (slots[slot] != "unityad") max = 0;
            return calls;
        }
        if (++max >= 12) {
            max = 0;
            return calls;
        }
        if (exit && slot == 5) {
            ++count;
            if (++max >= 12) {
                max = 0;
                return calls;
            }
        }
    }
}

class RandomReplay : public SimulateTest, public ::testing::WithParamInterface<bool> {};

// Each network once in every order, every kind filling by chance: no call shows two ads, and
// each interstitial call's requests and show are those of the walk for the counters it started
// from and the network that showed.
TEST_P(RandomReplay, OneAdPerCallAndTheWalkItsCountersPredict) {
    const bool roundRobin = GetParam();
    const std::string everyNetwork = "admob,fb,unityad,chartboost,ironsource,applovin";
    ConfigDoc doc = ConfigDoc::local();
    for (const char* order :
         {"SelectionAdOrder", "GpAdOrder", "ExitAdOrder", "BannerAdOrder", "RewardVideoAdOrder", "NativeAdOrder"})
        doc.set(order, everyNetwork);
    doc.set("AD_RoundRobin", roundRobin ? "true" : "false")
        .set("AD_VideoRoundRobin", roundRobin ? "true" : "false")
        .set("AD_BannerRoundRobin", roundRobin ? "true" : "false")
        .set("AppLovin", "applovin-sdk-key");
    const std::string local = document("local.xml", doc);
    std::string ready;
    for (const char* network : {"admob", "fb", "unityad", "chartboost", "ironsource", "applovin", "startapp"})
        for (const char* kind : {"interstitial", "video", "banner"})
            ready += std::string(ready.empty() ? "" : ",") + network + "." + kind + "=0.3";
    std::vector<std::string> args = {"--ready", ready, local, "--"};
    const std::vector<std::string> cycle = {"gp", "selection", "video", "exit", "banner", "hide_banner"};
    for (int i = 0; i < 60; ++i) args.push_back(cycle[std::size_t(i) % cycle.size()]);
    const Outcome o = simulate(args);
    ASSERT_EQ(o.status, 0) << o.err;

    std::vector<std::string> order;
    for (std::size_t start = 0, comma; start <= everyNetwork.size(); start = comma + 1) {
        comma = everyNetwork.find(',', start);
        if (comma == std::string::npos) comma = everyNetwork.size();
        order.push_back(everyNetwork.substr(start, comma - start));
    }
    int count = 0, max = 0, shows = 0, rewards = 0;
    for (int n = 0; n < 60; ++n) {
        const std::string& name = args[4 + std::size_t(n)];
        SCOPED_TRACE(std::to_string(n) + " " + name);
        const std::vector<json> lines = ofCall(o, n);
        const int shownNow =
            int(std::count_if(lines.begin(), lines.end(), [](const json& l) { return l["t"] == "shown"; }));
        EXPECT_LE(shownNow, 1);
        shows += shownNow;
        const std::vector<std::string> events = named(lines, "event");
        const int paid = int(std::count(events.begin(), events.end(), "Video Reward"));
        rewards += paid;
        EXPECT_LE(paid, 1);
        // The last video call's subscriber is told of each reward, once.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const json& l) { return l["t"] == "videocomplete"; }),
                  paid);
        if (name != "gp" && name != "selection" && name != "exit") continue;
        // The network that showed, by its event; none when the house fall-back ran.
        std::string showed;
        for (const Step& s : kSteps)
            if (std::count(events.begin(), events.end(), roundRobin ? s.ringEvent : s.orderedEvent)) showed = s.key;
        std::vector<std::string> calls;
        for (const std::string& call : named(lines, "call"))
            if (!call.starts_with("startapp.")) calls.push_back(call);
        EXPECT_EQ(calls, walk(roundRobin, name == "exit", order, showed, count, max));
        if (roundRobin) {
            EXPECT_EQ(stateAfter(o, n)["count_Network"], count);
            EXPECT_EQ(stateAfter(o, n)["max_attempt"], max);
        }
    }
    EXPECT_GT(shows, 10);  // the fills are not all lost
    EXPECT_GT(rewards, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, RandomReplay, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "RoundRobin" : "Ordered"); });
