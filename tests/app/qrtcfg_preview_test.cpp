// qrtcfg preview: the game run headless on a folder of documents, and the report of what its first
// session met, read from the real game's trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_test.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kDemoServerFolder = fs::path(STUNT_ASSET_FOLDER) / "server";
const std::string kWholeSession = std::string(STUNT_TEST_SCRIPTS) + "/full_session.txt";

class QrtcfgPreviewTest : public testing_support::ProgramTest {
protected:
    json preview(const std::vector<std::string>& args) const {
        std::vector<std::string> all{"preview", "--json"};
        all.insert(all.end(), args.begin(), args.end());
        const auto o = run(QRTCFG_PATH, all);
        EXPECT_EQ(o.status, 0) << o.err;
        return json::parse(o.out, nullptr, false);
    }
};

// The whole-session script on the demo documents: every ad moment it plays, in order, with what it
// reached; the rewards and the house ads the session cached.
TEST_F(QrtcfgPreviewTest, OnTheDemoDocumentsItReportsEveryAdMomentOfTheWholeSession) {
    const json report = preview({"--script", kWholeSession, kDemoServerFolder.string()});
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["document"]["kind"], "Global");
    EXPECT_DOUBLE_EQ(report["seconds"].get<double>(), 170.0);  // the script's quit

    struct Moment {
        const char* kind;
        const char* what;
        const char* reached;  // the first thing it reached
        const char* event;    // "": none expected
    };
    const Moment expected[] = {
        {"start-up", "StartApp splash", "startapp.showSplash", ""},
        {"start-up", "house full-screen picture", "house screen FullScreenAd", "ADShow fullscreen"},
        // the AdMob normal banner the ad manager preloaded at the boot
        {"banner", "Load_Banner_Ad", "admob.show_normal_banner", "ADShow Banner Admob"},
        {"interstitial", "gp", "fb.ShowInterstitial", "ADShow Facebook"},  // the level's loading screen
        {"banner", "request_smart_banner",
         "admob BannerView#8.create(ca-app-pub-4412345678901234/6300978111, fullWidth x 50, bottom)", ""},
        {"interstitial", "selection", "startapp.show_interestitialad", "ADShow StartApp"},  // the pause
        {"interstitial", "gp", "fb.ShowInterstitial", "ADShow Facebook"},                   // the rating prompt's LATER
        {"interstitial", "selection", "house screen GifAd", "ADShow Gif"},                  // the menu's second opening
        {"interstitial", "exit", "unityad.show_interestAd", "ADShow UnityAD"},              // the quit dialog
        {"rewarded video", "loadReward_VideoAd", "admob.showrewardvideo", "RewardVideo Admob"},
    };
    const json& moments = report["moments"];
    std::size_t at = 0;
    for (const Moment& m : expected) {
        while (at < moments.size() && !(moments[at]["kind"] == m.kind && moments[at]["what"] == m.what)) ++at;
        ASSERT_LT(at, moments.size()) << "no " << m.kind << " " << m.what << " after the moments before it\n"
                                      << moments.dump(1);
        const json& moment = moments[at++];
        ASSERT_FALSE(moment["reached"].empty()) << moment.dump();
        EXPECT_EQ(moment["reached"][0], m.reached) << moment.dump();
        if (*m.event) {
            EXPECT_NE(std::find(moment["events"].begin(), moment["events"].end(), m.event), moment["events"].end())
                << moment.dump();
        }
        if (moment["kind"] == "interstitial") {
            EXPECT_NEAR(moment["delay"].get<double>(), 1.0, 0.02) << moment.dump();
        }
    }

    std::vector<std::string> rewards;
    for (const json& reward : report["rewards"]) rewards.push_back(reward["what"]);
    for (const char* reward : {"cash +500 (500)", "daily reward 100", "cash +300 (800)", "video reward"})
        EXPECT_NE(std::find(rewards.begin(), rewards.end(), reward), rewards.end()) << reward;
    for (const char* kind : {"icons", "gifs", "pictures"}) {
        EXPECT_EQ(report["houseAds"][kind].size(), 10u) << kind;
        EXPECT_EQ(report["houseAds"][kind][0], "com.marquon.bikes") << kind;
    }
    // The demo's deliberate empty "selection" list is what lint warns of.
    const std::string checks = report["checks"].dump();
    EXPECT_NE(checks.find("SelectionAdOrder: empty network name"), std::string::npos) << checks;
}

// A folder with a game document whose "gp" list asks Unity Ads first, and no house-ad pictures:
// the text report shows the change, the missing pictures and no house ads cached.
TEST_F(QrtcfgPreviewTest, ItShowsWhatAFolderChangesAndWhatIsMissing) {
    const fs::path documents = folder() / "documents";
    fs::create_directories(documents / "config");
    fs::copy_file(kDemoServerFolder / "config" / "account.xml", documents / "config" / "account.xml");
    auto game = run(QRTCFG_PATH, {"decrypt", (kDemoServerFolder / "config" / "game.xml").string()});
    ASSERT_EQ(game.status, 0) << game.err;
    const std::string from = "GpAdOrder=\"fb,admob,";
    ASSERT_NE(game.out.find(from), std::string::npos);
    game.out.replace(game.out.find(from), from.size(), "GpAdOrder=\"unityad,admob,");
    std::ofstream(documents / "config" / "game.xml") << game.out;  // plain: served encrypted
    std::ofstream(folder() / "play.txt") << "at 0 await On_tickbutton\nat 0 await On_consentokbutton\n"
                                            "at 1 await GetReward\nat 1 await RateLater\n"
                                            "at 1 await OnDailyRewardButtonClicked\nat 1 await Claim\n"
                                            "at 1 await CloseDailyReward\nat 31 press OnPlay\n"
                                            "at 31.5 press LevelSelection 0\nat 36 quit\n";

    const auto o = run(QRTCFG_PATH, {"preview", "--script", (folder() / "play.txt").string(), documents.string()});
    ASSERT_EQ(o.status, 0) << o.err;
    for (const char* line : {"document kind used: Global\n",
                             "  interstitial gp, asked 1.000 s later: unityad.show_interestAd [ADShow UnityAD]\n",
                             "house ads cached: 0 icons, 0 GIFs, 0 full-screen pictures\n",
                             "config/game.xml: plain XML; served encrypted", "demo server had no file for promo/"})
        EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
}

TEST_F(QrtcfgPreviewTest, BadUsageStopsBeforeTheGameRuns) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"preview"}, "preview needs one folder"},
        {{"preview", (folder() / "nowhere").string()}, "preview needs a folder of documents"},
        {{"preview", "--seconds", "soon", folder().string()}, "--seconds needs a number of seconds"},
        {{"preview", "--seconds", "-1", folder().string()}, "--seconds needs a number of seconds"},
        {{"preview", "--script", (folder() / "missing.txt").string(), folder().string()}, "missing.txt: cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto o = run(QRTCFG_PATH, c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

}  // namespace
