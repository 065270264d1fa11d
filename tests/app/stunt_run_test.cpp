// The game executable, run headless as a user would: offline, and against the demo
// configuration server it starts itself.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/picture.h"

#include "tests/support/program_test.h"

namespace {

class StuntRunTest : public testing_support::ProgramTest {
protected:
    // The trace the game prints for these arguments, and what it wrote to standard error after it.
    // The player agrees on the consent screen as soon as it shows (a later launch skips it), then
    // plays the script's further lines.
    std::string run(const std::vector<std::string>& arguments, const std::string& script = "") const {
        std::vector<std::string> args{"--headless", "--data", (folder() / "data").string(), "--script",
                                      consentScript(script)};
        args.insert(args.end(), arguments.begin(), arguments.end());
        const testing_support::ProgramOutcome o = ProgramTest::run(STUNT_PATH, args);
        return o.out + o.err;
    }
    // A play script that agrees on the consent screen as soon as it shows, then plays `more`.
    std::string consentScript(const std::string& more) const {
        const std::filesystem::path file = folder() / "play.txt";
        std::ofstream(file) << "at 0 await On_tickbutton\nat 0 await On_consentokbutton\n" << more;
        return file.string();
    }
    // Seconds of the first trace line that ends with "\t<kind>\t<text>".
    static std::optional<double> timeOf(const std::string& trace, const std::string& kindAndText) {
        const std::string tail = "\t" + kindAndText + "\n";
        const auto at = trace.find(tail);
        if (at == std::string::npos) return std::nullopt;
        const auto lineStart = trace.rfind('\n', at);
        return std::stod(trace.substr(lineStart == std::string::npos ? 0 : lineStart + 1));
    }
};

TEST_F(StuntRunTest, OfflineTheBootHandsOverAfterAboutThreeSeconds) {
    const std::string trace = run({"--offline", "--seconds", "5"});
    EXPECT_TRUE(timeOf(trace, "log\tQRT SDK::Internet not Available. Dont Expect any ads.")) << trace;
    const auto menu = timeOf(trace, "scene\tload 4 GUI single");
    ASSERT_TRUE(menu) << trace;
    EXPECT_NEAR(*menu, 3.0, 0.2);
}

// The start-up ad of the demo configuration is the house home ad (after the StartApp splash): it
// holds the time scale at 0, so the boot timer stands still until the scripted player closes it
// (after the splash, which covers the game for 3 s of its own).
TEST_F(StuntRunTest, WithTheDemoServerTheWholeChainRunsAndTheMenuFollowsTheBootTimer) {
    const std::string trace = run({"--seconds", "35"}, "at 6 await on_CloseButton\n");
    for (const char* line :
         {"log\tlocaladscomplete", "log\tNET (((((((((((((((((((((((((    = True", "log\tAcount type complete",
          "log\tGlobalxml type complete", "log\tG", "log\tHomeAd Called", "press\ton_CloseButton"})
        EXPECT_TRUE(timeOf(trace, line)) << line << "\n" << trace;
    const auto stopped = timeOf(trace, "time\t0");
    const auto menu = timeOf(trace, "scene\tload 4 GUI single");
    ASSERT_TRUE(stopped && menu) << trace;
    EXPECT_NEAR(*menu, 26.0 + (6.0 - *stopped), 0.2);
}

// The documents name 127.0.0.1:8642, but each run's demo server listens on a port of its own, so
// another run (or anything else) on that port changes nothing.
TEST_F(StuntRunTest, TheDemoChainRunsWhileTheDocumentsPortIsTaken) {
    const int holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(8642);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Taken by this test or by someone else: either way not free for the game.
    if (bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) listen(holder, 1);
    const std::string trace = run({"--seconds", "30"});
    close(holder);
    for (const char* line : {"log\tAcount type complete", "log\tGlobalxml type complete"})
        EXPECT_TRUE(timeOf(trace, line)) << line << "\n" << trace;
    EXPECT_EQ(trace.find("demo server: cannot listen"), std::string::npos) << trace;
}

TEST_F(StuntRunTest, ADamagedStoreMovedAsideLeavesATraceAndAFreshStart) {
    std::filesystem::create_directories(folder() / "data");
    std::ofstream(folder() / "data" / "prefs.db") << std::string(4096, 'x');
    const std::string trace = run({"--offline", "--seconds", "1"});
    const auto moved = trace.find("\tlog\tKey-value store: ");
    ASSERT_NE(moved, std::string::npos) << trace;
    const std::string line = trace.substr(moved, trace.find('\n', moved) - moved);
    EXPECT_NE(line.find("kept as " + (folder() / "data" / "prefs.db.corrupt-1").string()), std::string::npos) << line;
    EXPECT_TRUE(std::filesystem::exists(folder() / "data" / "prefs.db.corrupt-1"));
    EXPECT_TRUE(std::filesystem::exists(folder() / "data" / "prefs.db"));
}

// Two games on one data folder would drop each other's writes and read each other's level: the
// second is refused at start, and a stale temporary file of a killed run is swept.
TEST_F(StuntRunTest, ASecondGameOnTheSameDataFolderIsRefused) {
    const std::filesystem::path data = folder() / "data";
    std::filesystem::create_directories(data / "gif");
    std::ofstream(data / "gif" / ".write-1-0.tmp") << "torn";
    const int lock = ::open((data / ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);  // the first game
    const testing_support::ProgramOutcome second =
        ProgramTest::run(STUNT_PATH, {"--headless", "--data", data.string(), "--offline", "--seconds", "1"});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("is in use by another game"), std::string::npos) << second.err;
    EXPECT_EQ(second.out, "");
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.db"));
    EXPECT_TRUE(std::filesystem::exists(data / "gif" / ".write-1-0.tmp"));
    close(lock);

    const std::string trace = run({"--offline", "--seconds", "1"});
    EXPECT_NE(trace.find("\tscene\t"), std::string::npos) << trace;
    EXPECT_FALSE(std::filesystem::exists(data / "gif" / ".write-1-0.tmp"));
}

TEST_F(StuntRunTest, WithoutDataTheProgressLivesInTheUsersDataFolder) {
    const std::filesystem::path home = folder() / "home", xdg = folder() / "xdg";
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        std::filesystem::path store;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", xdg.string(), xdg / "stunt-car-extreme" / "prefs.db"},
        {"XDG_DATA_HOME unset", std::nullopt, home / ".local" / "share" / "stunt-car-extreme" / "prefs.db"},
        {"XDG_DATA_HOME empty", "", home / ".local" / "share" / "stunt-car-extreme" / "prefs.db"},
        {"XDG_DATA_HOME relative", "relative", home / ".local" / "share" / "stunt-car-extreme" / "prefs.db"},
    };
    setenv("HOME", home.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(xdg);
        if (c.xdgDataHome) {
            setenv("XDG_DATA_HOME", c.xdgDataHome->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        const auto o = ProgramTest::run(STUNT_PATH, {"--headless", "--offline", "--seconds", "0"});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(std::filesystem::exists(c.store)) << o.out << o.err;
        EXPECT_FALSE(std::filesystem::exists("relative"));
    }
    // --data still chooses another.
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    std::filesystem::remove_all(xdg);
    (void)run({"--offline", "--seconds", "0"});
    EXPECT_TRUE(std::filesystem::exists(folder() / "data" / "prefs.db"));
    EXPECT_FALSE(std::filesystem::exists(xdg));
}

TEST_F(StuntRunTest, TheFirstRunCachesEveryHouseAdAndTheNextShowsThemFetchingOnlyTheTwoDocuments) {
    const std::string first = run({"--seconds", "30"});
    for (const char* app :
         {"racer", "bikes", "trucks", "boats", "planes", "jeeps", "karts", "drift", "monster", "rally"}) {
        const std::string product = std::string("com.marquon.") + app;
        for (const std::string& file : {product + ".png", product + "%fullinster.png", product + "_gif_.txt",
                                        product + "_gif_0.png", product + "_gif_23.png"})
            EXPECT_TRUE(std::filesystem::exists(folder() / "data" / file)) << file;
        EXPECT_NE(first.find("demo server answered promo/" + product + ".gif 1"), std::string::npos) << product;
    }
    EXPECT_TRUE(timeOf(first, "log\tget call from outer space")) << first;

    // The second run: no network fills, so the level's loading screen and the pause fall back to
    // the house screens in their rotation (GIF screen, then house picture), both from the cache;
    // each holds the game until the player closes it.
    // Its start-up ad is the full-screen home ad from the cache, which the player closes first.
    const std::filesystem::path settings = folder() / "no-fill.json";
    std::ofstream(settings) << R"({"networks": {"admob": {"fill": 0}, "audience": {"fill": 0},
        "unityads": {"fill": 0}, "chartboost": {"fill": 0}, "startapp": {"fill": 0},
        "ironsource": {"fill": 0}, "applovin": {"fill": 0}}})";
    const std::string second =
        run({"--seconds", "46", "--documents-only", "--settings", settings.string()},
            "at 1 await on_CloseButton\nat 0 await GetReward\nat 0 await RateLater\n"
            "at 0 await CloseDailyRewardPanel\nat 27 await OnPlay\nat 28 await LevelSelection 0\n"
            "at 29 await OnSceneExitbtn\nat 40 await ModleSelctionBtn\nat 41 await game_start\nat 43 await OnPause\n"
            "at 45 await on_ClickAdButton\n");
    const auto homeAd = timeOf(second, "log\tFULL HOME ADD =============================");
    ASSERT_TRUE(homeAd) << second;
    EXPECT_EQ(timeOf(second, "scene\tload 3 FullScreenAd additive"), homeAd);
    const auto gifScreen = timeOf(second, "scene\tload 2 GifAd additive");
    ASSERT_TRUE(gifScreen) << second;
    // The house picture of the pause, after the GIF screen.
    const auto housePicture =
        timeOf(second.substr(second.find("\tscene\tload 2 GifAd additive")), "scene\tload 3 FullScreenAd additive");
    ASSERT_TRUE(housePicture) << second;
    EXPECT_LT(*gifScreen, *housePicture);
    EXPECT_NE(second.find("\tlink\tmarket://details?id=com.marquon."), std::string::npos) << second;
    std::vector<std::string> answered;
    for (std::size_t at = second.find("demo server answered "); at != std::string::npos;
         at = second.find("demo server answered ", at + 1))
        answered.push_back(second.substr(at, second.find('\n', at) - at));
    EXPECT_EQ(answered, (std::vector<std::string>{"demo server answered config/account.xml 1",
                                                  "demo server answered config/game.xml 1"}));
    for (const char* line : {"log\tget call from outer space", "log\tInternet not connected-- couldnot find icon"})
        EXPECT_FALSE(timeOf(second, line)) << line;
    // Every cache the first run wrote is whole: none is refused and fetched again.
    EXPECT_EQ(second.find("cache refused"), std::string::npos) << second;
}

TEST_F(StuntRunTest, TheConsentScreenWaitsForTheAnswerAndALaterLaunchSkipsIt) {
    const std::vector<std::string> offline{"--headless", "--data",    (folder() / "data").string(),
                                           "--offline",  "--seconds", "4"};
    const std::string unanswered = ProgramTest::run(STUNT_PATH, offline).out;
    EXPECT_TRUE(timeOf(unanswered, "active\tCanvas/ConsentUntick on")) << unanswered;
    EXPECT_FALSE(timeOf(unanswered, "scene\tload 1 Boot single")) << unanswered;

    const std::string answered = run({"--offline", "--seconds", "1"});
    const auto stored = timeOf(answered, "store\tConsentAd=1");
    const auto boot = timeOf(answered, "scene\tload 1 Boot single");
    ASSERT_TRUE(stored && boot) << answered;
    EXPECT_LE(*stored, *boot);

    const std::string later = ProgramTest::run(STUNT_PATH, offline).out;
    EXPECT_FALSE(timeOf(later, "active\tCanvas/ConsentUntick on")) << later;
    const auto skipped = timeOf(later, "scene\tload 1 Boot single");
    ASSERT_TRUE(skipped) << later;
    EXPECT_NEAR(*skipped, 1.0 / 60.0, 0.001) << "at the end of the first frame";
}

// Windowed without a display (SDL's offscreen driver), on the real clock, consent given at once:
// the last frame, written at the end, is the boot's loading picture over the whole window.
TEST_F(StuntRunTest, WindowedItWritesAScreenshotOfItsLastFrame) {
    const std::filesystem::path shot = folder() / "boot.png";
    const testing_support::ProgramOutcome o =
        runWindowed(STUNT_PATH, {"--data", (folder() / "data").string(), "--offline", "--seconds", "1.5", "--script",
                                 consentScript(""), "--screenshot", shot.string()});
    ASSERT_EQ(o.status, 0) << o.err;
    std::ifstream in(shot, std::ios::binary);
    const engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto picture = engine::decodePicture(bytes);
    ASSERT_TRUE(picture) << picture.error() << "\n" << o.err;
    const engine::Texture& frame = **picture;
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 720);
    // The picture's dark ground in the corners, its yellow title in the upper middle.
    auto at = [&](int x, int y) {
        const std::uint8_t* p = frame.pixel(x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    for (const auto& corner : {at(20, 20), at(1260, 20), at(20, 700), at(1260, 700)})
        EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 50);
    int yellow = 0;
    for (int x = 385; x < 895; ++x) {
        const auto p = at(x, 132);
        if (p[0] > 180 && p[1] > 140 && p[2] < 120) ++yellow;
    }
    EXPECT_GT(yellow, 100) << "the title's letters";
}

// A script's F1 reaches the window as the keyboard's does: the mediation monitor opens over the
// game (its texts, light on dark, in the window's top-left corner).
TEST_F(StuntRunTest, WindowedAScriptsF1OpensTheMonitor) {
    const std::filesystem::path before = folder() / "before.png", after = folder() / "after.png";
    const testing_support::ProgramOutcome o = runWindowed(
        STUNT_PATH, {"--data", (folder() / "data").string(), "--offline", "--seconds", "2", "--script",
                     consentScript("at 1 screenshot " + before.string() + "\nat 1.2 key F1 down\nat 1.3 key F1 up\n" +
                                   "at 1.6 screenshot " + after.string() + "\n")});
    ASSERT_EQ(o.status, 0) << o.err;
    auto lightPixels = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        const engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto picture = engine::decodePicture(bytes);
        if (!picture) return -1;
        int light = 0;
        for (int y = 20; y < 400; ++y)
            for (int x = 20; x < 500; ++x) {
                const std::uint8_t* p = (*picture)->pixel(x, y);
                light += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        return light;
    };
    const int without = lightPixels(before);
    const int with = lightPixels(after);
    ASSERT_GE(without, 0) << o.err;
    EXPECT_GT(with, without + 500) << "the monitor's texts";
}

// A session played in the window on its real clock (frames as long as the machine makes them),
// recorded, replays headless to the same trace, line for line: the frames start at the recorded
// times and every input comes in the frame the window took it.
TEST_F(StuntRunTest, ARecordedWindowedSessionReplaysHeadlessToTheSameTrace) {
    const std::filesystem::path script = folder() / "drive.txt", recording = folder() / "session.txt";
    std::ofstream(script) << "at 0 await On_tickbutton\nat 0 await On_consentokbutton\nat 0 await GetReward\n"
                             "at 0 await RateLater\nat 0 await CloseDailyRewardPanel\nat 0 await OnPlay\n"
                             "at 0 await LevelSelection 0\nat 0 await ModleSelctionBtn\nat 0 await game_start\n"
                             "at 14 key Up down\nat 15 axis Horizontal 0.5\nat 16 key Space down\n";
    const testing_support::ProgramOutcome played =
        runWindowed(STUNT_PATH, {"--data", (folder() / "window").string(), "--offline", "--seconds", "17", "--script",
                                 script.string(), "--record", recording.string()});
    ASSERT_EQ(played.status, 0) << played.err;
    for (const char* line : {"\tpress\tOn_consentokbutton\n", "\tscene\tload 4 GUI single\n", "\tpress\tOnPlay\n"})
        EXPECT_NE(played.out.find(line), std::string::npos) << line << "\n" << played.out;

    const testing_support::ProgramOutcome replayed = ProgramTest::run(
        STUNT_PATH,
        {"--headless", "--data", (folder() / "replay").string(), "--offline", "--script", recording.string()});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    // The window's own lines about the machine (no gamepads, a missing font) are no part of the
    // game's session.
    auto withoutDeviceLines = [](const std::string& trace) {
        std::string kept;
        std::istringstream lines(trace);
        for (std::string line; std::getline(lines, line);)
            if (line.find("\tlog\twindow: ") == std::string::npos) kept += line + "\n";
        return kept;
    };
    EXPECT_EQ(replayed.out, withoutDeviceLines(played.out));

    // A recording is for the headless game; a recorded player needs the window.
    const testing_support::ProgramOutcome windowed = runWindowed(
        STUNT_PATH, {"--data", (folder() / "window").string(), "--offline", "--script", recording.string()});
    EXPECT_EQ(windowed.status, 2);
    EXPECT_NE(windowed.err.find("is a recorded session; it replays headless"), std::string::npos) << windowed.err;
    const std::string headlessRecord = run({"--record", (folder() / "other.txt").string()});
    EXPECT_NE(headlessRecord.find("--record records a player in the window"), std::string::npos) << headlessRecord;
}

TEST_F(StuntRunTest, ABadCommandLineIsRefusedWithItsUsage) {
    const std::string trace = run({"--seconds", "soon"});
    EXPECT_NE(trace.find("--seconds needs a number of seconds"), std::string::npos) << trace;
}

}  // namespace
