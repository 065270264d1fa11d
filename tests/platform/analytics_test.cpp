/*
 * Checks how analytics events travel from the Facebook and Flurry front ends to the list in
 * memory, the trace and the file analytics.jsonl in the data folder. An accepted event is in
 * memory at once, while its line reaches the file at the next frame or when the launch ends, so
 * the tests step a frame before they read the file. Facebook takes events after its initialisation
 * has completed in a later frame; Flurry events are recorded without such a wait. When the file
 * cannot be written, the events in memory have to survive and the log gets a single message.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "tests/platform/platform_fixture.h"

namespace {

using platform::Analytics;
using platform::FacebookSdk;
using platform::FlurryAnalytics;

class AnalyticsTest : public platform_tests::PlatformTest {
protected:
    // A missing file gives an empty list, which lets a test check that nothing has been written
    // yet. A line that is not valid JSON makes parse() throw and so fails the test.
    std::vector<nlohmann::json> fileLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataFolder() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(AnalyticsTest, FacebookInitCompletesInALaterFrame) {
    int completions = 0;
    FacebookSdk::init([&] {
        EXPECT_TRUE(FacebookSdk::isInitialized());
        ++completions;
    });
    // Checked straight after the call, with no frame in between, so a callback run from inside
    // init() would be caught here.
    EXPECT_FALSE(FacebookSdk::isInitialized());
    EXPECT_EQ(completions, 0);

    stepFrames(2);
    EXPECT_TRUE(FacebookSdk::isInitialized());
    EXPECT_EQ(completions, 1);
    // The extra frames would expose a completion that is delivered again.
    stepFrames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(AnalyticsTest, FacebookInitWaitsTheConfiguredTime) {
    FacebookSdk::configure({.facebookAppId = "1234", .facebookInitSeconds = 1.5});
    bool done = false;
    FacebookSdk::init([&] { done = true; });
    // The steps add up to 1.4 and then 1.6 seconds, one on each side of the configured 1.5.
    stepReal(1.4);
    EXPECT_FALSE(done);
    stepReal(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(FacebookSdk::appId(), "1234");
    FacebookSdk::setAppId("5678");
    EXPECT_EQ(FacebookSdk::appId(), "5678");
}

TEST_F(AnalyticsTest, FacebookRefusesEventsBeforeInit) {
    // Neither a named event nor the activation may leave a trace before init(), and both calls
    // have to return without harm.
    FacebookSdk::logAppEvent("Consent Check", 1.0);
    FacebookSdk::activateApp();
    EXPECT_TRUE(Analytics::events().empty());
    EXPECT_TRUE(traced("analytics").empty());
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, EventsAreWrittenAsJsonLinesAndTraced) {
    // The activation is sent from the completion callback because it would be refused any earlier.
    // The three frames give that callback time to run.
    FacebookSdk::init([] { FacebookSdk::activateApp(); });
    stepFrames(3);
    FacebookSdk::logAppEvent("ADShow Admob", 1.0);
    FlurryAnalytics::start("flurry-key", "flurry-key");
    FlurryAnalytics::logEvent("Consent Check");
    // These names hold characters that JSON has to escape. An unescaped newline would also split
    // the record in two, since fileLines() reads line by line.
    FlurryAnalytics::logEvent("name with \"quotes\"\nand a newline");
    FlurryAnalytics::logEvent("a \\ backslash, a\ttab and a \x01 control, caf\xc3\xa9");
    // The lines are written when the next frame starts, so without this step the file would lack
    // the latest events.
    stepFrames(1);

    const std::vector<std::tuple<std::string, std::string, double>> expected = {
        {"facebook", "fb_mobile_activate_app", 0.0},
        {"facebook", "ADShow Admob", 1.0},
        {"flurry", "Consent Check", 0.0},
        {"flurry", "name with \"quotes\"\nand a newline", 0.0},
        {"flurry", "a \\ backslash, a\ttab and a \x01 control, caf\xc3\xa9", 0.0},
    };
    const auto& events = Analytics::events();
    std::vector<nlohmann::json> lines = fileLines();
    ASSERT_EQ(events.size(), expected.size());
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [service, name, value] = expected[i];
        EXPECT_EQ(events[i].service, service);
        EXPECT_EQ(events[i].name, name);
        EXPECT_DOUBLE_EQ(events[i].value, value);
        EXPECT_EQ(lines[i]["service"], service);
        EXPECT_EQ(lines[i]["name"], name);
        EXPECT_DOUBLE_EQ(lines[i]["value"].get<double>(), value);
        EXPECT_DOUBLE_EQ(lines[i]["time"].get<double>(), events[i].time);
    }
    // Frames had passed before this event was logged, so its time has to be past zero.
    EXPECT_GT(events[1].time, 0.0);
    // Index 0 is the activation. The trace prints the value in short form, 1 and not 1.0.
    EXPECT_EQ(traced("analytics")[1], "analytics\tfacebook ADShow Admob 1");
    EXPECT_EQ(traced("analytics")[2], "analytics\tflurry Consent Check 0");
    EXPECT_TRUE(FlurryAnalytics::isStarted());
    EXPECT_EQ(FlurryAnalytics::androidKey(), "flurry-key");
}

TEST_F(AnalyticsTest, LinesAreAppendedToAnExistingFile) {
    // The folder and a line from an earlier run are laid down by hand before the first event, so
    // opening the file in a mode that truncates it would lose that line.
    std::filesystem::create_directories(dataFolder());
    {
        std::ofstream earlier(dataFolder() / "analytics.jsonl");
        earlier << R"({"service":"flurry","name":"earlier run","value":0,"time":1})" << '\n';
    }
    FlurryAnalytics::logEvent("this run");
    stepFrames(1);
    std::vector<nlohmann::json> lines = fileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "earlier run");
    EXPECT_EQ(lines[1]["name"], "this run");
}

// The lines of a frame are written together at the start of the next one, which runs while the
// game is covered too; whatever is left is written when the launch ends.
TEST_F(AnalyticsTest, LinesReachTheFileAtTheNextFrameEvenCoveredAndWhenTheLaunchEnds) {
    FlurryAnalytics::logEvent("one");
    FlurryAnalytics::logEvent("two");
    // Both events are logged but no frame has started since, so the file is still empty or absent.
    EXPECT_EQ(fileLines().size(), 0u);
    stepFrames(1);
    EXPECT_EQ(fileLines().size(), 2u);

    FlurryAnalytics::logEvent("before the pause");
    engine::Application::cover();
    stepFrames(1);
    EXPECT_EQ(fileLines().size(), 3u);
    engine::Application::uncover();

    FlurryAnalytics::logEvent("last");
    // No frame is stepped after the last event, so the end of the launch is what has to write it.
    // The count is 2 + 1 + 1 = 4.
    freshLaunch();
    const std::vector<nlohmann::json> lines = fileLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["name"], "last");
}

TEST_F(AnalyticsTest, AnUnwritableFolderIsLoggedOnceAndEventsAreStillKept) {
    // A file where the data folder should be makes every append fail.
    std::filesystem::remove_all(dataFolder());
    { std::ofstream blocker(dataFolder()); }
    FlurryAnalytics::logEvent("one");
    FlurryAnalytics::logEvent("two");
    EXPECT_EQ(Analytics::events().size(), 2u);
    int failures = 0;
    // rfind() from position 0 tests for a prefix, and the comparison adds 1 for each line that has
    // it. The message is expected before any frame is stepped.
    for (const std::string& line : logLines()) failures += line.rfind("Analytics: ", 0) == 0;
    EXPECT_EQ(failures, 1);
}

// A FIFO in the file's place never blocks the game: the events are kept in memory, the failure
// logged once.
TEST_F(AnalyticsTest, AFifoInThePlaceOfTheFileNeverBlocks) {
    std::filesystem::create_directories(dataFolder());
    // Opening a FIFO for writing normally waits for a reader, and there is none here, so a plain
    // blocking open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((dataFolder() / "analytics.jsonl").c_str(), 0644), 0);
    FlurryAnalytics::logEvent("one");
    FlurryAnalytics::logEvent("two");
    EXPECT_EQ(Analytics::events().size(), 2u);
    int failures = 0;
    for (const std::string& line : logLines()) failures += line.rfind("Analytics: ", 0) == 0;
    EXPECT_EQ(failures, 1);
}

}  // namespace
