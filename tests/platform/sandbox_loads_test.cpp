// Sandbox loads, across every network: a load reports in a later frame after its latency, a load
// that does not fill reports only through the SDK's callbacks, an ad-unit override fails one ID,
// a script replaces chance exactly, and chance repeats with its seed.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/time.h"
#include "platform/device.h"
#include "tests/platform/sandbox_drivers.h"

namespace {

using namespace sandbox_test;

// Length of one frame at 60 frames per second. The timing margins in the tests below are counted
// in it.
constexpr double frame = 1.0 / 60.0;

class SandboxLoads : public SandboxTest, public ::testing::WithParamInterface<Network> {};

// Checks three moments: inside the call, shortly before the latency ends and shortly after it.
TEST_P(SandboxLoads, LoadThatFillsReportsAfterItsLatencyNeverInsideTheCall) {
    sb::Sandbox::configure(settings(1.0, 0.5));
    auto driver = makeDriver(GetParam(), owner);
    driver->loadInterstitial();
    EXPECT_FALSE(driver->interstitialReady());
    EXPECT_EQ(driver->counts->loaded, 0);

    // Stops two frames early, at about 0.467 s. The three frames that follow lead to about 0.517
    // s, one frame past the latency, which leaves room for rounding on both sides.
    stepReal(0.5 - 2 * frame);
    EXPECT_FALSE(driver->interstitialReady());
    stepReal(3 * frame);
    EXPECT_TRUE(driver->interstitialReady());
    EXPECT_EQ(driver->counts->failed, 0);
    // Some drivers have no load callback. For them the readiness check above is the whole proof.
    if (driver->reportsLoads()) {
        EXPECT_EQ(driver->counts->loaded, 1);
    }
}

TEST_P(SandboxLoads, ZeroLatencyStillReportsInTheNextFrame) {
    sb::Sandbox::configure(settings(1.0, 0.0));
    auto driver = makeDriver(GetParam(), owner);
    driver->loadInterstitial();
    EXPECT_FALSE(driver->interstitialReady());
    EXPECT_EQ(driver->counts->loaded, 0);
    // A latency of 0 still needs one frame, so a handler does not run before the load call has
    // returned to its caller.
    stepFrames(1);
    EXPECT_TRUE(driver->interstitialReady());
}

TEST_P(SandboxLoads, LoadThatDoesNotFillReportsOnlyItsFailure) {
    sb::SandboxSettings s = settings(0.0, 0.2);
    // Replaces the network's own text, so the error check at the end shows that the setting is
    // what reaches the callback.
    s.network(GetParam()).noFillError = "sandbox: no fill";
    sb::Sandbox::configure(s);
    auto driver = makeDriver(GetParam(), owner);
    driver->loadInterstitial();
    EXPECT_EQ(driver->counts->failed, 0);  // not inside the call
    stepReal(1.0);
    EXPECT_FALSE(driver->interstitialReady());
    EXPECT_EQ(driver->counts->loaded, 0);
    // Networks without load reports have nothing further to compare: not being ready is the only
    // sign of their failure.
    if (!driver->reportsLoads()) return;
    EXPECT_EQ(driver->counts->failed, 1);
    // The networks whose failure callback carries a text pass the setting's.
    for (const std::string& error : driver->counts->errors) EXPECT_EQ(error, "sandbox: no fill");
}

TEST_P(SandboxLoads, AdUnitOverrideFailsOneIdWhileTheOthersFill) {
    // Made before the settings are applied, because the key of the override comes from the driver.
    auto driver = makeDriver(GetParam(), owner);
    sb::SandboxSettings s = settings(1.0, 0.2);
    // Affects this one ID. The rewarded unit keeps the network's probability of 1.0.
    s.network(GetParam()).adUnits[driver->interstitialUnit()].fillProbability = 0.0;
    sb::Sandbox::configure(s);
    driver->loadInterstitial();
    // Both loads are pending together, so one failure and one success also show that the outcomes
    // are not mixed up.
    driver->loadRewarded();
    stepReal(1.0);
    EXPECT_FALSE(driver->interstitialReady());
    EXPECT_TRUE(driver->rewardedReady());
    if (driver->reportsLoads()) {
        EXPECT_EQ(driver->counts->failed, 1);
        EXPECT_EQ(driver->counts->loaded, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(AllNetworks, SandboxLoads, ::testing::ValuesIn(sb::allNetworks), networkTestName);

// The networks whose interstitial loads report through callbacks, so a sequence of loads can be
// driven one after the other.
class SandboxScript : public SandboxTest, public ::testing::WithParamInterface<Network> {};

// The chance settings are chosen to be recognisable: a load that fell back on them would take 5 s
// and run into the 2 s limit of the wait below.
TEST_P(SandboxScript, ScriptedOutcomesReplayExactlyWhateverTheChance) {
    sb::SandboxSettings s = settings(0.0, 5.0);  // chance would fail every load, and late
    // Holds three entries for four loads. The extra load shows what happens once the script is
    // used up.
    s.network(GetParam()).script =
        std::vector<sb::ScriptedLoad>{{true, 0.2, ""}, {false, 0.5, "scripted failure"}, {true, 0.1, ""}};
    sb::Sandbox::configure(s);
    viewer(sb::ViewerAction::Close, 0.1);
    auto driver = makeDriver(GetParam(), owner);

    std::vector<std::pair<bool, double>> seen;  // fill, latency
    for (int i = 0; i < 4; ++i) {
        // A copy and not a reference. The counters keep growing over the loop, so each load is
        // judged by its difference from this snapshot.
        const auto before = *driver->counts;
        const double start = engine::Time::realtimeSinceStartup();
        driver->loadInterstitial();
        ASSERT_TRUE(stepUntil(
            [&] { return driver->counts->loaded > before.loaded || driver->counts->failed > before.failed; }, 2.0));
        seen.emplace_back(driver->counts->loaded > before.loaded, engine::Time::realtimeSinceStartup() - start);
        if (driver->interstitialReady()) {  // take it away before the next load
            driver->showInterstitial();
            // Waits for the cover as well as the ad to go, so the next load starts from an
            // uncovered game and its measured time is not mixed with the closing.
            ASSERT_TRUE(stepUntil([] { return !sb::AdScreen::fullScreen() && !engine::Application::isCovered(); }));
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    // The fourth entry is the exhausted script: a failure with no latency, reported in the next
    // frame.
    const std::vector<std::pair<bool, double>> script = {{true, 0.2}, {false, 0.5}, {true, 0.1}, {false, 0.0}};
    for (std::size_t i = 0; i < script.size(); ++i) {
        EXPECT_EQ(seen[i].first, script[i].first) << "load " << i;
        // Reported in the first frame at or after the latency.
        EXPECT_GE(seen[i].second, script[i].second - 1e-9) << "load " << i;
        // For the first load this allows 0.2 s up to about 0.217 s, one frame more. The 1e-9
        // absorbs rounding in the summed frame times.
        EXPECT_LE(seen[i].second, script[i].second + frame + 1e-9) << "load " << i;
    }
    if (!driver->counts->errors.empty()) {  // the networks whose failures carry a text
        // Loads two and four are the failures, so exactly two texts are expected, in that order.
        EXPECT_EQ(driver->counts->errors,
                  (std::vector<std::string>{"scripted failure", "Scripted outcomes exhausted"}));
    }
}

INSTANTIATE_TEST_SUITE_P(CallbackNetworks, SandboxScript,
                         ::testing::Values(Network::AdMob, Network::AudienceNetwork, Network::StartApp,
                                           Network::AppLovin),
                         networkTestName);

class SandboxChance : public SandboxTest {
protected:
    // Applies fresh settings on each call, which is what must restart the random sequence. If it
    // ran on instead, a second call with the same seed would give other values.
    static std::vector<std::pair<bool, double>> draws(std::uint32_t seed) {
        sb::SandboxSettings s;
        s.seed = seed;
        // An even chance lets both outcomes appear in the 40 draws. The latency range keeps its
        // defaults, which the test below relies on.
        s.network(Network::AdMob).fillProbability = 0.5;
        sb::Sandbox::configure(s);
        std::vector<std::pair<bool, double>> out;
        for (int i = 0; i < 40; ++i) {
            const sb::LoadOutcome o = sb::Sandbox::decideLoad(Network::AdMob, "unit");
            out.emplace_back(o.fill, o.latencySeconds);
        }
        return out;
    }
};

TEST_F(SandboxChance, SameSeedRepeatsEveryOutcomeAndLatency) {
    const auto first = draws(7);
    EXPECT_EQ(draws(7), first);
    // Guards against a seed that is ignored, which the comparison above would not notice.
    EXPECT_NE(draws(8), first);
    int fills = 0;
    for (const auto& [fill, latency] : first) {
        fills += fill;
        const sb::NetworkSettings defaults;
        EXPECT_GE(latency, defaults.minLatencySeconds);
        EXPECT_LE(latency, defaults.maxLatencySeconds);
    }
    // With 40 even draws, getting one outcome throughout has a chance of about 2 in a trillion. As
    // the seed is fixed, the result is also the same on each run.
    EXPECT_GT(fills, 0);
    EXPECT_LT(fills, 40);
}

// The fill probability is 1.0, so the failure can come from nothing but reachability, which has to
// be checked ahead of chance.
TEST_F(SandboxChance, ADeviceWithoutANetworkFillsNothing) {
    sb::Sandbox::configure(settings(1.0, 0.1));
    platform::Device::setReachability(platform::Reachability::NotReachable);
    const sb::LoadOutcome o = sb::Sandbox::decideLoad(Network::Chartboost, "interstitial");
    EXPECT_FALSE(o.fill);
    EXPECT_EQ(o.error, "Network unreachable");
}

TEST_F(SandboxChance, UnsupportedUnityAdsNeverInitialisesAndNoPlacementGetsReady) {
    sb::SandboxSettings s = settings(1.0, 0.1);
    // Everything else is set to fill, and the 2 s below far exceed the 0.1 s latency. Support is
    // therefore the single reason for no placement getting ready.
    s.network(Network::UnityAds).supported = false;
    sb::Sandbox::configure(s);
    EXPECT_FALSE(platform::unityads::Monetization::isSupported());
    platform::unityads::Monetization::initialize("1234567", false);
    stepReal(2.0);
    EXPECT_FALSE(platform::unityads::Monetization::isReady("video"));
    EXPECT_FALSE(platform::unityads::Monetization::isReady("rewardedVideo"));
    EXPECT_EQ(platform::unityads::Monetization::getPlacementContent("video"), nullptr);
}

// The first fetch fails at about 0.1 s, the retry follows 2 s later at about 2.1 s and fills at
// about 2.2 s. The checks fall at 1.0, 1.9 and 2.3 s, so the last two lie on either side of the
// retry.
TEST_F(SandboxChance, UnityPlacementThatDidNotFillIsFetchedAgainAfterTheRefetchTime) {
    sb::SandboxSettings s = settings(1.0, 0.1);
    s.network(Network::UnityAds).refetchSeconds = 2.0;
    s.network(Network::UnityAds).adUnits["video"].fillProbability = 0.0;
    sb::Sandbox::configure(s);
    platform::unityads::Monetization::initialize("1234567", false);
    stepReal(1.0);
    EXPECT_FALSE(platform::unityads::Monetization::isReady("video"));
    // The next fetch fills: the override is lifted while the retry waits.
    s.network(Network::UnityAds).adUnits.clear();
    // Applied while the retry is waiting: the new settings must neither cancel it nor start it
    // early, yet must decide its outcome.
    sb::Sandbox::configure(s);
    stepReal(0.9);
    EXPECT_FALSE(platform::unityads::Monetization::isReady("video"));
    stepReal(0.4);
    EXPECT_TRUE(platform::unityads::Monetization::isReady("video"));
}

}  // namespace
