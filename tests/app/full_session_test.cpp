// A whole first session (tests/app/scripts/full_session.txt) played from a fresh data folder: every
// ad moment of the game reaches the ad layer through its operation, in the order a player meets
// them, the interstitials one ad delay after the screen asked; the keys the session writes read
// back from the store afterwards; a second launch skips the consent screen. Windowed, the pictures
// taken during the same session show the consent screen, the menu with its banner and
// cross-promotion icon, and the loading screen's interstitial over the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/bytes.h"
#include "engine/key_value_store.h"
#include "engine/picture.h"
#include "engine/texture.h"
#include "tests/support/program_test.h"

namespace {

const std::string kScript = std::string(STUNT_TEST_SCRIPTS) + "/full_session.txt";

struct Line {
    double seconds = 0.0;
    std::string kind;
    std::string text;
};

std::vector<Line> traceLines(const std::string& out) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = std::min(out.find('\n', at), out.size());
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
        lines.push_back({std::stod(line.substr(0, tab1)), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
    }
    return lines;
}

class FullSessionTest : public testing_support::ProgramTest {
protected:
    std::string data() const { return (folder() / "data").string(); }
};

TEST_F(FullSessionTest, EveryAdMomentReachesItsOperationInOrder) {
    const auto o = run(STUNT_PATH, {"--headless", "--data", data(), "--script", kScript, "--trace", "press,mediation,scene,store"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<Line> lines = traceLines(o.out);

    // Each moment: the press or scene load that opens it, then the operations it reaches, in order
    // ("+1" marks an interstitial, asked one ad delay, 1 real second in the demo, after showAd).
    struct Step {
        const char* kind;
        const char* text;
        bool delayed = false;
    };
    const Step steps[] = {
        // the menu's first opening: banners hidden, the mediated banner asked for, no interstitial
        {"scene", "load 4 GUI single"},
        {"mediation", "ask HideBigBanner"}, {"mediation", "ask hide_Banner"}, {"mediation", "ask hide_Banner"},
        {"mediation", "ask Load_Banner_Ad"},
        // the level loading screen
        {"press", "LevelSelection 0"}, {"mediation", "ask showAd gp"}, {"mediation", "ask Load_Instertitial_GP_Ad", true},
        // the gameplay scene: banners hidden, the AdMob smart banner
        {"scene", "load 5 GamePlay single"},
        {"mediation", "ask HideBigBanner"}, {"mediation", "ask hide_Banner"}, {"mediation", "ask hide_Banner"},
        {"mediation", "ask request_smart_banner"},
        // pause and resume
        {"press", "OnPause"}, {"mediation", "ask showAd selection"},
        {"mediation", "ask Load_Instertitial_Selection_Ad", true},
        {"press", "OnResume"}, {"mediation", "ask request_smart_banner"}, {"mediation", "ask HideBigBanner"},
        // the menu's second opening: the smart banner hidden and the "selection" interstitial
        {"press", "OnHome"}, {"scene", "load 4 GUI single"},
        {"mediation", "ask hidebanner"}, {"mediation", "ask showAd selection"}, {"mediation", "ask Load_Banner_Ad"},
        {"mediation", "ask Load_Instertitial_Selection_Ad", true},
        // the quit dialog and its refusal
        {"press", "OnQuit"}, {"mediation", "ask showAd exit"}, {"mediation", "ask Load_Instertitial", true},
        {"press", "OnQuitNo"}, {"mediation", "ask Load_Banner_Ad"}, {"mediation", "ask HideBigBanner"},
        // the watch-video button
        {"press", "showvideo"}, {"mediation", "ask loadReward_VideoAd"},
    };
    std::size_t at = 0;
    double askedAt = -1.0;
    for (const Step& step : steps) {
        while (at < lines.size() && !(lines[at].kind == step.kind && lines[at].text == step.text)) ++at;
        ASSERT_LT(at, lines.size()) << "no '" << step.text << "' after the moments before it\n" << o.out;
        if (step.delayed) EXPECT_NEAR(lines[at].seconds - askedAt, 1.0, 0.02) << step.text;
        if (std::string(step.text).starts_with("ask showAd")) askedAt = lines[at].seconds;
        ++at;
    }
    // What the session leaves in the store: the daily prize only in MY_REWARD_KEY, and the video
    // paid nothing, so the cash is the first-run grant.
    auto store = engine::KeyValueStore::open(folder() / "data" / "prefs.db");
    ASSERT_TRUE(store) << store.error();
    struct Key {
        const char* name;
        int value;
    };
    for (const Key& key : {Key{"ConsentAd", 1}, Key{"WellcomeReward", 1}, Key{"RatePanal", 1}, Key{"MY_REWARD_KEY", 100},
                           Key{"cashin", 500}, Key{"Reward", 1}, Key{"level_number", 0}, Key{"MNum", 0}, Key{"tip", 1}})
        EXPECT_EQ((*store)->getInt(key.name, -1), key.value) << key.name;
    store->reset();

    // The next launch goes straight to the boot: no consent picture, no press needed.
    const auto again = run(STUNT_PATH, {"--headless", "--data", data(), "--seconds", "1", "--trace", "scene,active"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out.find("ConsentUntick on"), std::string::npos) << again.out;
    const auto boot = again.out.find("\tscene\tload 1 Boot single\n");
    ASSERT_NE(boot, std::string::npos) << again.out;
    EXPECT_LT(std::stod(again.out.substr(again.out.rfind('\n', boot) + 1)), 0.1) << again.out;
}

}  // namespace
