// One interstitial placement call of the round robin with nothing ready: twelve failed slots (two
// sweeps of the ring, each network asked to load on each: the Audience Network, AdMob and
// Chartboost through their adapters, ironSource and AppLovin through their SDKs) and the house
// fall-back with no source available, analytics recording to its file included. All seven
// networks are registered: the ad manager carries every adapter. A frame passes between two
// calls, as in the game, and every load fails in it, so each call meets every network idle.
// The reference, measured in the same run, is the analytics recording of one such call alone
// (its "ADShow Not AT ALL" events); the difference is what mediation, the adapters and the
// sandbox SDKs they ask add to it. A profile's call stacks split it further: frames under
// platform:: are the sandbox SDKs, the rest of the call is mediation's and the adapters' own.
//
// With AdmobFill off the AdMob request returns at once; AdmobFill:1 lets it reach the sandbox
// SDK, which makes a new interstitial object per request.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "adapters/ad_manager_template.h"
#include "bench/ratios.h"
#include "engine/files.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/ads_utils.h"
#include "platform/analytics.h"
#include "platform/sandbox/sandbox.h"
#include "sdk/ad_event.h"
#include "sdk/marquon_ads.h"

namespace {

namespace sb = platform::sandbox;

// A launch with the ad manager started and every network failing, analytics in a real folder.
class Launch {
public:
    explicit Launch(bool admobFill)
        : folder_(std::filesystem::temp_directory_path() / ("stunt-mediation-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        engine::Files::configure({.assetFolder = folder_, .dataFolder = folder_});
        engine::SceneManager::addToBuild(0, "Bench", [](engine::Scene&) {});
        runtime_.start(0);
        sb::SandboxSettings settings;
        for (sb::Network n : sb::allNetworks) {
            settings.network(n).fillProbability = 0.0;
            settings.network(n).minLatencySeconds = 0.0;
            settings.network(n).maxLatencySeconds = 0.0;
        }
        sb::Sandbox::configure(settings);
        MarquonAds::AdmobFill = admobFill;
        MarquonAds::Ad_RoundRobin = true;
        engine::createObject("AdsUtils")->addComponent<AdsUtils>();
        adapters::createAdManager({});
        runtime_.step();
    }
    ~Launch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    engine::Runtime& runtime() { return runtime_; }

private:
    std::filesystem::path folder_;
    engine::Runtime runtime_;
};

std::size_t flurryEvents() {
    std::size_t n = 0;
    for (const auto& e : platform::Analytics::events()) n += e.service == "flurry";
    return n;
}

void roundRobinNothingReady(benchmark::State& state) {
    const bool admobFill = state.range(0) != 0;
    Launch launch(admobFill);
    AdsMainManagerController& controller = *AdsMainManagerController::instance;
    const std::size_t eventsBefore = flurryEvents();
    std::int64_t calls = 0;
    for (auto _ : state) {
        controller.Load_Instertitial_GP_Ad();
        ++calls;
        // A frame between two calls, as in the game: the loads asked for fail, and the stand-in
        // frees what it retired, so every call meets the same state.
        state.PauseTiming();
        launch.runtime().step();
        state.ResumeTiming();
    }
    state.counters["events_per_call"] = double(flurryEvents() - eventsBefore) / double(calls);
    if (controller.max_attempt != 0) state.SkipWithError("the round robin did not give up");
}

// The analytics recording alone: the two or three events one call reports, on average.
void analyticsReference(benchmark::State& state) {
    Launch launch(false);
    AdsMainManagerController& controller = *AdsMainManagerController::instance;
    // Measure how many events a call reports in the steady state first.
    const std::size_t before = flurryEvents();
    for (int i = 0; i < 100; ++i) controller.Load_Instertitial_GP_Ad();
    const double perCall = double(flurryEvents() - before) / 100.0;
    double owed = 0.0;
    for (auto _ : state) {
        for (owed += perCall; owed >= 1.0; owed -= 1.0) sdk::reportAdEvent("ADShow Not AT ALL");
    }
    state.counters["events_per_call"] = perCall;
}

BENCHMARK(analyticsReference)->Unit(benchmark::kMicrosecond);
const bool kCompared = bench::compare("roundRobinNothingReady", "analyticsReference");
BENCHMARK(roundRobinNothingReady)->Arg(0)->Arg(1)->ArgName("AdmobFill")->Unit(benchmark::kMicrosecond);

}  // namespace
