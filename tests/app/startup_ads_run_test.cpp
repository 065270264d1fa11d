// The start-up ad of each branch, run headless as a user would: the demo configuration with its
// online game document switched per case, a scripted player who closes the house picture, and the
// time at which the first scene after the boot opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/named_cases.h"
#include "tests/support/program_test.h"

namespace {

using testing_support::PrintTo;
using Strings = std::vector<std::string>;

struct TraceLine {
    double seconds;
    std::string event;  // "<kind>\t<text>"
};

std::vector<TraceLine> parse(const std::string& out) {
    std::vector<TraceLine> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos || line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        lines.push_back({std::stod(line.substr(0, tab)), line.substr(tab + 1)});
    }
    return lines;
}

// Real seconds in which the game stood still: the time scale at 0, or a full-screen ad covering
// the game (the ad layer hears the cover as an application pause), overlaps counted once.
double standingStill(const std::vector<TraceLine>& trace) {
    std::vector<std::pair<double, double>> spans;
    std::optional<double> scaleZero, covered;
    for (const TraceLine& line : trace) {
        if (line.event == "time\t0" && !scaleZero) scaleZero = line.seconds;
        if (line.event.starts_with("time\t") && line.event != "time\t0" && scaleZero) {
            spans.emplace_back(*scaleZero, line.seconds);
            scaleZero.reset();
        }
        if (line.event == "ad\tironsource call IronSource.onApplicationPause(true)") covered = line.seconds;
        if (line.event == "ad\tironsource call IronSource.onApplicationPause(false)" && covered) {
            spans.emplace_back(*covered, line.seconds);
            covered.reset();
        }
    }
    std::sort(spans.begin(), spans.end());
    double total = 0.0, end = -1.0;
    for (auto [from, to] : spans) {
        from = std::max(from, end);
        if (to > from) total += to - from;
        end = std::max(end, to);
    }
    return total;
}

struct BranchCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> document;  // attributes of the online game document
    Strings arguments;                                          // beyond --headless, --assets and --data
    std::string script = {};                                    // the player's lines after the consent
    bool picturesCached;                                        // an earlier run cached the house pictures
    Strings story;                                              // these trace events, in this order
    Strings absent = {};                                        // and none of these
    double extension = 0.0;                                     // seconds native ads add to the stay
};

class StartupBranch : public testing_support::ProgramTest, public ::testing::WithParamInterface<BranchCase> {
protected:
    // The build's asset folder with the demo's online game document switched.
    std::filesystem::path switchedAssets(const std::vector<std::pair<std::string, std::string>>& attributes) {
        const std::filesystem::path built = std::filesystem::path(STUNT_PATH).parent_path().parent_path() / "assets";
        const std::filesystem::path assets = folder() / "assets";
        std::filesystem::copy(built, assets, std::filesystem::copy_options::recursive);
        const std::filesystem::path document = assets / "server" / "config" / "game.xml";
        const auto plain = run(QRTCFG_PATH, {"decrypt", document.string()});
        EXPECT_EQ(plain.status, 0) << plain.err;
        std::string xml = plain.out;
        for (const auto& [name, value] : attributes) {
            const std::regex attribute("\\b" + name + "=\"[^\"]*\"");
            EXPECT_TRUE(std::regex_search(xml, attribute)) << name;
            xml = std::regex_replace(xml, attribute, name + "=\"" + value + "\"");
        }
        std::ofstream(folder() / "game.xml") << xml;
        const auto encrypted = run(QRTCFG_PATH, {"encrypt", (folder() / "game.xml").string(), document.string()});
        EXPECT_EQ(encrypted.status, 0) << encrypted.err;
        return assets;
    }
    std::vector<TraceLine> runGame(const std::filesystem::path& assets, Strings arguments, const std::string& script) {
        // The player agrees on the consent screen as soon as it shows (a later launch skips it).
        const std::filesystem::path file = folder() / "play.txt";
        std::ofstream(file) << "at 0 await On_tickbutton\nat 0 await On_consentokbutton\n" << script;
        Strings args{"--headless", "--assets",   assets.string(), "--data", (folder() / "data").string(),
                     "--script",   file.string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        const auto outcome = run(STUNT_PATH, args);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        output_ = outcome.out;
        return parse(outcome.out);
    }
    std::string output_;
};

TEST_P(StartupBranch, ShowsItsAdInOrderAndHandsOverWhenTheGameTimeIsUp) {
    const BranchCase& c = GetParam();
    const auto assets = switchedAssets(c.document);
    if (c.picturesCached) (void)runGame(assets, {"--seconds", "3"}, "at 2 await on_CloseButton\n");
    const auto trace = runGame(assets, c.arguments, c.script);

    Strings story;
    for (const TraceLine& line : trace)
        if (std::find(c.story.begin(), c.story.end(), line.event) != c.story.end() &&
            std::find(story.begin(), story.end(), line.event) == story.end())
            story.push_back(line.event);
    EXPECT_EQ(story, c.story) << output_;
    for (const std::string& event : c.absent)
        EXPECT_TRUE(std::none_of(trace.begin(), trace.end(), [&](const TraceLine& l) { return l.event == event; }))
            << event;

    const auto menu = std::find_if(trace.begin(), trace.end(),
                                   [](const TraceLine& l) { return l.event == "scene\tload 4 GUI single"; });
    ASSERT_NE(menu, trace.end()) << output_;
    // The boot timer: 25 s of game time, then 1 s more; native ads extend it.
    const double expected = 26.0 + standingStill(trace) + c.extension;
    EXPECT_NEAR(menu->seconds, expected, 0.25) << output_;
    std::printf("%s: first scene after the boot at %.3f s (game stood still %.3f s, native ads +%.0f s)\n", c.name,
                menu->seconds, standingStill(trace), c.extension);
}

const char* const kHome = "scene\tload 3 FullScreenAd additive";
const char* const kNative = "log\tloading Native called . . . . . . . . .";
const char* const kSplash = "ad\tstartapp call StartAppWrapper.showSplash()";

INSTANTIATE_TEST_SUITE_P(
    DemoConfiguration, StartupBranch,
    ::testing::Values(
        // The native update popup; the scripted user presses "Ok" after 2 s; cross picks the house
        // picture 1 s later; the player closes it; the StartApp path follows, then the native ad.
        BranchCase{.name = "NativePopup",
                   .document = {{"AD_NativePopup", "true"}},
                   .arguments = {"--seconds", "45"},
                   .script = "at 8 await on_CloseButton\n",
                   .picturesCached = false,
                   .story = {"log\t native true", "time\t0",
                             "link\thttps://play.google.com/store/apps/details?id=com.marquon.stuntcar2",
                             "log\tOK button pressed", "time\t1", kHome, "press\ton_CloseButton",
                             "log\tShowStartApp FuctionCalled*****************", kSplash, kNative}},
        // With the pictures of an earlier run: the full-screen home ad at once, time scale 0.
        BranchCase{
            .name = "FullScreenHomeAd",
            .document = {},
            .arguments = {"--seconds", "45"},
            .script = "at 8 await on_CloseButton\n",
            .picturesCached = true,
            .story = {"log\tFULL HOME ADD =============================", "time\t0", kHome, "press\ton_CloseButton",
                      "time\t1", "log\tShowStartApp FuctionCalled*****************", kNative},
            .absent = {"log\tstartApp in else =============================", "log\tHomeAd Called"}},
        // A first run: the StartApp splash, then the home ad once its picture is cached.
        BranchCase{.name = "StartAppThenHomeAd",
                   .document = {},
                   .arguments = {"--seconds", "45"},
                   .script = "at 8 await on_CloseButton\n",
                   .picturesCached = false,
                   .story = {"log\tstartApp =============================", kSplash, "log\tHomeAd Called", "time\t0",
                             kHome, "press\ton_CloseButton", kNative}},
        BranchCase{.name = "StartAppThenNativeAd",
                   .document = {{"AD_FullScreenHome", "false"}},
                   .arguments = {"--seconds", "40"},
                   .picturesCached = false,
                   .story = {"log\tstartApp =============================", kSplash, kNative},
                   .absent = {kHome}},
        // The same with Audience Network first: its loading-screen ad loads (+8 s) and counts as
        // shown at once (+8 s).
        BranchCase{.name = "StartAppThenAudienceNativeAd",
                   .document = {{"AD_FullScreenHome", "false"}, {"NativeAdOrder", "fb,admob"}},
                   .arguments = {"--seconds", "55"},
                   .picturesCached = false,
                   .story = {"log\tstartApp =============================", kSplash, kNative, "log\t---Images loaded."},
                   .extension = 16.0},
        BranchCase{.name = "StartAppDisabled",
                   .document = {{"AD_FullScreenHome", "false"}, {"DisableStartApp", "true"}},
                   .arguments = {"--seconds", "40"},
                   .picturesCached = false,
                   .story = {"log\tfbnative =============================", kNative},
                   .absent = {kSplash}}),
    testing_support::caseName);

class StartupOffline : public testing_support::ProgramTest {};

// Without connectivity no start-up ad at all, and the boot hands over after 3 s.
TEST_F(StartupOffline, NoAdAtAllAndTheMenuAfterThreeSeconds) {
    const auto outcome =
        run(STUNT_PATH, {"--headless", "--offline", "--seconds", "6", "--data", (folder() / "data").string(),
                         "--script", std::string(STUNT_TEST_SCRIPTS) + "/consent.txt"});
    const auto trace = parse(outcome.out);
    for (const char* event : {"log\t native true", "log\tFULL HOME ADD =============================",
                              "log\tstartApp in else =============================", kNative})
        EXPECT_TRUE(std::none_of(trace.begin(), trace.end(), [&](const TraceLine& l) { return l.event == event; }))
            << event;
    const auto menu = std::find_if(trace.begin(), trace.end(),
                                   [](const TraceLine& l) { return l.event == "scene\tload 4 GUI single"; });
    ASSERT_NE(menu, trace.end()) << outcome.out;
    EXPECT_NEAR(menu->seconds, 3.0, 0.2);
}

}  // namespace
