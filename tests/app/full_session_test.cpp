// A whole first session (tests/app/scripts/full_session.txt) played from a fresh data folder: every
// ad moment of the game reaches the ad layer through its operation, in the order a player meets
// them, the interstitials one ad delay after the screen asked, each shown by the network or house
// screen the demo's order lists lead to; a failed level asks for its
// interstitial when the fail panel opens; the keys the session writes read
// back from the store afterwards; a second launch skips the consent screen. Windowed, the pictures
// taken during the same session show the consent screen, the start-up splash and house picture,
// the menu with its banner and cross-promotion icon, an Audience Network interstitial, StartApp's
// house interstitial and the pause panel's native ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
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
        lines.push_back(
            {std::stod(line.substr(0, tab1)), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
    }
    return lines;
}

class FullSessionTest : public testing_support::ProgramTest {
protected:
    std::string data() const { return (folder() / "data").string(); }
};

TEST_F(FullSessionTest, EveryAdMomentReachesItsOperationInOrder) {
    const auto o = run(STUNT_PATH,
                       {"--headless", "--data", data(), "--script", kScript, "--trace", "press,mediation,scene,store"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<Line> lines = traceLines(o.out);

    // Each moment: the press or scene load that opens it, then the operations it reaches, in order
    // (delayed: an interstitial, asked one ad delay after showAd, 1 real second in the demo).
    struct Step {
        const char* kind;
        const char* text;
        bool delayed = false;
    };
    const Step steps[] = {
        // the start-up ad: the house picture, closed by the player
        {"scene", "load 3 FullScreenAd additive"},
        {"press", "on_CloseButton"},
        // the menu's first opening: banners hidden, the mediated banner asked for, no interstitial
        {"scene", "load 4 GUI single"},
        {"mediation", "ask HideBigBanner"},
        {"mediation", "ask hide_Banner"},
        {"mediation", "ask hide_Banner"},
        {"mediation", "ask Load_Banner_Ad"},
        // the level loading screen
        {"press", "LevelSelection 0"},
        {"mediation", "ask showAd gp"},
        {"mediation", "ask Load_Instertitial_GP_Ad", true},
        {"mediation", "call fb.ShowInterstitial"},
        // the gameplay scene: banners hidden, the AdMob smart banner
        {"scene", "load 5 GamePlay single"},
        {"mediation", "ask HideBigBanner"},
        {"mediation", "ask hide_Banner"},
        {"mediation", "ask hide_Banner"},
        {"mediation", "ask request_smart_banner"},
        // pause and resume; "selection" has an empty order list in the demo: the house rotation
        // begins with StartApp
        {"press", "OnPause"},
        {"mediation", "ask showAd selection"},
        {"mediation", "ask Load_Instertitial_Selection_Ad", true},
        {"mediation", "call startapp.show_interestitialad"},
        {"press", "OnResume"},
        {"mediation", "ask request_smart_banner"},
        {"mediation", "ask HideBigBanner"},
        // the finish of level 1: the rating prompt answered LATER
        {"press", "rate_later"},
        {"mediation", "ask showAd gp"},
        {"mediation", "ask Load_Instertitial_GP_Ad", true},
        // the menu's second opening: the smart banner hidden and the "selection" interstitial, the
        // GIF screen next in the rotation; closing it brings the banner back
        {"press", "OnHome"},
        {"scene", "load 4 GUI single"},
        {"mediation", "ask hidebanner"},
        {"mediation", "ask showAd selection"},
        {"mediation", "ask Load_Banner_Ad"},
        {"mediation", "ask Load_Instertitial_Selection_Ad", true},
        {"scene", "load 2 GifAd additive"},
        {"press", "OnSceneExitbtn"},
        {"mediation", "ask Load_Banner_Ad"},
        {"scene", "unload 2"},
        // the quit dialog and its refusal
        {"press", "OnQuit"},
        {"mediation", "ask showAd exit"},
        {"mediation", "ask Load_Instertitial", true},
        {"mediation", "call unityad.show_interestAd"},
        {"press", "OnQuitNo"},
        {"mediation", "ask Load_Banner_Ad"},
        {"mediation", "ask HideBigBanner"},
        // the watch-video button
        {"press", "showvideo"},
        {"mediation", "ask loadReward_VideoAd"},
    };
    std::size_t at = 0;
    double askedAt = -1.0;
    for (const Step& step : steps) {
        while (at < lines.size() && !(lines[at].kind == step.kind && lines[at].text == step.text)) ++at;
        ASSERT_LT(at, lines.size()) << "no '" << step.text << "' after the moments before it\n" << o.out;
        if (step.delayed) {
            EXPECT_NEAR(lines[at].seconds - askedAt, 1.0, 0.02) << step.text;
        }
        if (std::string(step.text).starts_with("ask showAd")) askedAt = lines[at].seconds;
        ++at;
    }
    // What the session leaves in the store: the daily prize only in MY_REWARD_KEY, the next level
    // open, and the cash the finish paid (the video pays nothing).
    auto store = engine::KeyValueStore::open(folder() / "data" / "prefs.db");
    ASSERT_TRUE(store) << store.error();
    struct Key {
        const char* name;
        int value;
    };
    for (const Key& key :
         {Key{"ConsentAd", 1}, Key{"WellcomeReward", 1}, Key{"RatePanal", 1}, Key{"MY_REWARD_KEY", 100},
          Key{"Reward", 1}, Key{"level_number", 1}, Key{"compare", 1}, Key{"MNum", 0}, Key{"tip", 1}})
        EXPECT_EQ((*store)->getInt(key.name, -1), key.value) << key.name;
    // The finish paid 300 and its random bonuses on top of the first-run grant of 500.
    std::string cash;
    for (const Line& line : lines)
        if (line.kind == "store" && line.text.starts_with("cashin=")) cash = line.text.substr(7);
    ASSERT_FALSE(cash.empty());
    EXPECT_EQ((*store)->getInt("cashin"), std::stoi(cash));
    EXPECT_GT(std::stoi(cash), 800);
    store->reset();

    // The next launch goes straight to the boot: no consent picture, no press needed.
    const auto again = run(STUNT_PATH, {"--headless", "--data", data(), "--seconds", "1", "--trace", "scene,active"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out.find("ConsentUntick on"), std::string::npos) << again.out;
    const auto boot = again.out.find("\tscene\tload 1 Boot single\n");
    ASSERT_NE(boot, std::string::npos) << again.out;
    EXPECT_LT(std::stod(again.out.substr(again.out.rfind('\n', boot) + 1)), 0.1) << again.out;
}

TEST_F(FullSessionTest, AFallFailsTheLevelAndTheFailPanelAsksForTheGpInterstitial) {
    const auto o =
        run(STUNT_PATH, {"--headless", "--data", data(), "--script", std::string(STUNT_TEST_SCRIPTS) + "/fall.txt",
                         "--trace", "press,mediation,active,time"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<Line> lines = traceLines(o.out);
    std::optional<double> panel, asked, interstitial;
    for (const Line& line : lines) {
        if (line.kind == "active" && line.text == "Canvas/FailPanel on" && !panel) panel = line.seconds;
        if (line.text == "ask showAd gp" && panel && !asked) asked = line.seconds;
        if (line.text == "ask Load_Instertitial_GP_Ad" && asked && !interstitial) interstitial = line.seconds;
    }
    ASSERT_TRUE(panel && asked && interstitial) << o.out;
    EXPECT_EQ(*asked, *panel);
    // One real second later, while the fail panel holds the game at a time scale of 0.001.
    EXPECT_NEAR(*interstitial - *asked, 1.0, 0.02);
    EXPECT_NE(o.out.find("\ttime\t0.001\n"), std::string::npos);
}

TEST_F(FullSessionTest, AClosedHouseScreenBringsTheScenesBannerBack) {
    const std::string scripts = STUNT_TEST_SCRIPTS;
    const auto o = run(STUNT_PATH, {"--headless", "--data", data(), "--settings", scripts + "/no_fill.json", "--script",
                                    scripts + "/house_ads.txt", "--trace", "press,mediation,scene"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<Line> lines = traceLines(o.out);
    const std::pair<const char*, const char*> steps[] = {
        {"mediation", "ask Load_Instertitial_GP_Ad"},
        {"scene", "load 2 GifAd additive"},
        // closed over the menu's loading screen: its two hosts (the menu's and the level
        // screen's) each ask for the mediated banner
        {"press", "OnSceneExitbtn"},
        {"mediation", "ask Load_Banner_Ad"},
        {"mediation", "ask Load_Banner_Ad"},
        {"scene", "unload 2"},
        {"mediation", "ask Load_Instertitial_Selection_Ad"},
        {"scene", "load 3 FullScreenAd additive"},
        // closed over gameplay: the AdMob smart banner
        {"press", "on_CloseButton"},
        {"mediation", "ask request_smart_banner"},
        {"scene", "unload 3"},
    };
    std::size_t at = 0;
    for (const auto& [kind, text] : steps) {
        while (at < lines.size() && !(lines[at].kind == kind && lines[at].text == text)) ++at;
        ASSERT_LT(at, lines.size()) << "no '" << text << "' after the lines before it\n" << o.out;
        ++at;
    }
}

// The session's first minute in the window (SDL's offscreen driver), with the pictures its script
// takes, checked by pixels in the regions the layouts give them (canvas units from the centre of
// the 1280 x 720 window, y up).
class FullSessionWindowTest : public FullSessionTest {
protected:
    engine::Texture picture(const std::string& name) const {
        const std::string bytes = testing_support::readFile(folder() / name);
        auto decoded =
            engine::decodePicture(engine::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        if (!decoded) {
            ADD_FAILURE() << name << ": " << decoded.error();
            return engine::Texture::blank(1, 1);
        }
        return **decoded;
    }
};

struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

Rgb at(const engine::Texture& shot, double x, double y) {
    const int px = std::clamp(int(double(shot.width) * (0.5 + x / 1280.0)), 0, shot.width - 1);
    const int py = std::clamp(int(double(shot.height) * (0.5 - y / 720.0)), 0, shot.height - 1);
    const std::uint8_t* p = shot.pixel(px, py);
    return {p[0], p[1], p[2]};
}

bool near(Rgb c, Rgb expected, int tolerance = 12) {
    return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
           std::abs(c.b - expected.b) <= tolerance;
}

// The sandbox networks' colours (window/device_overlays.cpp) and the menu's backdrop.
constexpr Rgb kAudienceNetwork{66, 103, 178};
constexpr Rgb kStartApp{232, 98, 24};
constexpr Rgb kMenuBackdrop{31, 82, 140};
constexpr Rgb kAdMobBanner{26, 115, 232};

bool yellow(Rgb c) { return c.r > 180 && c.g > 150 && c.b < 90; }

TEST_F(FullSessionWindowTest, ThePicturesOfTheSessionShowEachKindOfAd) {
    // The script's pictures land in the working folder, which is the test's own.
    std::filesystem::current_path(folder());
    const auto o = runWindowed(STUNT_PATH, {"--data", data(), "--script", kScript, "--seconds", "61"});
    ASSERT_EQ(o.status, 0) << o.err;

    const engine::Texture consent = picture("consent.png");
    ASSERT_EQ(consent.width, 1280);
    ASSERT_EQ(consent.height, 720);
    EXPECT_TRUE(near(at(consent, 460 - 100, -240 + 30), {40, 167, 80}, 40))
        << "the green OK " << at(consent, 360, -210);
    int tick = 0;
    for (double x = -530; x < -470; x += 2) tick += near(at(consent, x, -240), {40, 167, 80}, 40);
    EXPECT_GT(tick, 3) << "the tick crosses the box's middle row";

    // The start-up ads: the StartApp splash over the house picture, then the house picture alone
    // with its green PLAY NOW and its close button, on the black of the screen round it.
    const engine::Texture startup = picture("startup.png");
    EXPECT_TRUE(near(at(startup, -300, -150), kStartApp)) << "the splash " << at(startup, -300, -150);
    const engine::Texture house = picture("house.png");
    EXPECT_TRUE(near(at(house, -150, -120), {37, 190, 80}, 50)) << "PLAY NOW " << at(house, -150, -120);
    EXPECT_LT(at(house, -630, 350).r + at(house, -630, 350).g, 20) << "the screen round it";
    EXPECT_LT(at(house, 440, 242).r, 60) << "the close button " << at(house, 440, 242);

    const engine::Texture menu = picture("menu.png");
    // The AdMob normal banner that the ad manager preloaded at the boot (the boot scene has its
    // banner positions).
    EXPECT_TRUE(near(at(menu, -165, -352), kAdMobBanner)) << "the banner at the bottom " << at(menu, -165, -352);
    EXPECT_TRUE(near(at(menu, 500, -335), kMenuBackdrop)) << "beside the banner " << at(menu, 500, -335);
    EXPECT_TRUE(near(at(menu, -600, -200), kMenuBackdrop)) << "the backdrop " << at(menu, -600, -200);
    int icon = 0, samples = 0;
    for (double x = 480; x <= 600; x += 10)
        for (double y = -60; y <= 60; y += 10, ++samples) icon += !near(at(menu, x, y), kMenuBackdrop);
    EXPECT_GT(icon, samples * 3 / 4) << "the cross-promotion icon at the right edge";

    // The loading screen's "gp" interstitial from Audience Network, over the dimmed game, and the
    // pause's "selection" interstitial, a house ad from StartApp.
    const engine::Texture gp = picture("interstitial.png");
    EXPECT_TRUE(near(at(gp, -300, -150), kAudienceNetwork)) << "the card " << at(gp, -300, -150);
    EXPECT_LT(at(gp, -600, 320).b, 50) << "the dimmed screen round the card " << at(gp, -600, 320);
    EXPECT_GT(at(gp, 344, 204).r, 230) << "the white close button " << at(gp, 344, 204);
    const engine::Texture pause = picture("pause.png");
    EXPECT_TRUE(near(at(pause, -300, -150), kStartApp)) << "the card " << at(pause, -300, -150);

    // Then the pause panel's native ad at its left, its clickable media outlined in yellow, and
    // the gameplay's AdMob smart banner below.
    const engine::Texture native = picture("native.png");
    int outline = 0;
    for (double y = 100; y >= -40; y -= 5)
        for (double x = -624; x <= -614; x += 1) outline += yellow(at(native, x, y));
    EXPECT_GT(outline, 20) << "the native ad's media outline";
    EXPECT_TRUE(near(at(native, -500, -335), kAdMobBanner)) << "the smart banner " << at(native, -500, -335);
}

}  // namespace
