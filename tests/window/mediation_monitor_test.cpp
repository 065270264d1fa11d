// The mediation monitor over the game (F1): shown and hidden by the key, and each network's
// readiness as mediation sees it, ironSource's asked of its SDK, and the address the documents
// come from.
#include <SDL.h>
#include <gtest/gtest.h>

#include "adapters/ad_manager_template.h"
#include "app/mediation_monitor.h"
#include "engine/scene.h"
#include "platform/sandbox/ironsource.h"
#include "platform/sandbox/sandbox.h"
#include "tests/window/window_test.h"

namespace {

namespace sb = platform::sandbox;
using window_testing::Rgb;

class MediationMonitorTest : public window_testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window().addTool(engine::Key::F1, app::drawMediationMonitor);
        engine::SceneManager::addToBuild(0, "Screen", [](engine::Scene&) {});
        runtime().start(0);
        stepFrames(1);
    }
    // Pixels of the monitor's window (it opens at the top left, 560 x 640) in its "ready" green.
    static int readyPixels(const engine::Texture& shot) {
        return count(shot, 16, 16, 576, 656, [](Rgb p) { return p.g > 170 && p.r < 140 && p.b < 140; });
    }
};

TEST_F(MediationMonitorTest, F1ShowsTheNetworksReadinessAndHidesItAgain) {
    sb::SandboxSettings sandbox;
    for (sb::Network n : sb::allNetworks) sandbox.network(n).fillProbability = 0.0;
    sandbox.network(sb::Network::IronSource).fillProbability = 1.0;
    sb::Sandbox::configure(sandbox);
    adapters::createAdManager({});
    stepFrames(2);
    const Rgb before = average(screenshot("no monitor"), 100, 300, 400, 400);

    pressKey(SDLK_F1);
    const engine::Texture none = screenshot("monitor, nothing ready");
    const Rgb shown = average(none, 100, 300, 400, 400);
    EXPECT_FALSE(window_testing::near(shown, before, 10)) << "the monitor's window covers the game";
    EXPECT_EQ(readyPixels(none), 0);

    // An interstitial loaded straight through ironSource's SDK, as mediation loads it.
    platform::ironsource::IronSource::loadInterstitial();
    ASSERT_TRUE(stepUntil([] { return platform::ironsource::IronSource::isInterstitialReady(); }, 10.0));
    EXPECT_GT(readyPixels(screenshot("monitor, ironSource ready")), 20) << "ironSource's interstitial reads ready";

    pressKey(SDLK_F1);
    EXPECT_TRUE(window_testing::near(average(screenshot("hidden"), 100, 300, 400, 400), before, 10));
}

// The first line names the server the documents come from: a longer address draws more text on
// the line, and a second address replaces the first.
TEST_F(MediationMonitorTest, ItShowsTheAddressTheDocumentsComeFrom) {
    // Light text pixels of the monitor's first line.
    auto textPixels = [](const engine::Texture& shot) {
        return count(shot, 20, 48, 576, 66, [](Rgb p) { return p.r > 160 && p.g > 160 && p.b > 160; });
    };
    pressKey(SDLK_F1);
    app::setDocumentServer("http://127.0.0.1:8642/");
    stepFrames(2);
    const int demo = textPixels(screenshot("monitor, demo server"));
    app::setDocumentServer("http://10.0.0.2/");
    stepFrames(2);
    const int shorter = textPixels(screenshot("monitor, test server"));
    EXPECT_GT(shorter, 600) << "\"document server: \" and the address";
    EXPECT_GT(demo, shorter + 100) << "six characters more";
    app::setDocumentServer("http://127.0.0.1:8642/");
    stepFrames(2);
    EXPECT_EQ(textPixels(screenshot("monitor, demo server again")), demo);
}

// A window smaller than the monitor's first size: the monitor keeps inside it and scrolls.
class SmallWindowMonitorTest : public MediationMonitorTest {
protected:
    window::WindowSettings windowSettings() const override { return {.width = 900, .height = 500}; }
};

TEST_F(SmallWindowMonitorTest, TheMonitorFitsInsideTheWindow) {
    adapters::createAdManager({});
    stepFrames(2);
    const engine::Texture before = screenshot("small window");
    const Rgb sky = average(before, 0, 480, 900, 500);
    pressKey(SDLK_F1);
    const engine::Texture shot = screenshot("small window, monitor");
    EXPECT_FALSE(window_testing::near(average(shot, 100, 420, 400, 470), sky, 10)) << "the monitor reaches down";
    EXPECT_TRUE(window_testing::near(average(shot, 0, 488, 900, 500), sky, 10)) << "and ends inside the window";
    EXPECT_TRUE(window_testing::near(average(shot, 880, 0, 900, 500), sky, 10)) << "its right edge too";
}

}  // namespace
