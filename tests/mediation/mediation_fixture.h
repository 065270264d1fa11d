// MediationTest: a fresh launch with the ad manager object (mediation controller and every
// network's adapter) on an empty scene, over the sandbox ad networks.
//
// Every sandbox load fails unless a test makes an ad unit fill (fill()); loads report after
// kLatency real seconds and the scripted viewer closes a shown full-screen ad after kViewerClose.
// The AdMob ad units are distinct names, so each kind can fill on its own. Build indices 2 and 3
// (the house screens) are empty scenes. Observations: the calls mediation made through the
// adapter contract, the ad events Flurry recorded, the debug lines, the scenes loaded on top.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "adapters/ad_manager_template.h"
#include "adapters/admob/ads_manager_main_menu.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/ads_utils.h"
#include "mediation/house_ad_sources.h"
#include "platform/analytics.h"
#include "platform/sandbox/ad_record.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/sandbox.h"
#include "sdk/ad_ids.h"
#include "sdk/marquon_ads.h"
#include "tests/support/headless_test.h"

namespace mediation_test {

namespace sb = platform::sandbox;

inline constexpr double kLatency = 0.1;
inline constexpr double kViewerClose = 0.5;

inline constexpr std::string_view kInter = "admob-inter";
inline constexpr std::string_view kInterCustom = "admob-inter-custom";
inline constexpr std::string_view kInterHigh = "admob-inter-high";
inline constexpr std::string_view kVideo = "admob-video";
inline constexpr std::string_view kNormalBanner = "admob-normal-banner";
inline constexpr std::string_view kSmartBanner = "admob-smart-banner";
inline constexpr std::string_view kBigBanner = "admob-big-banner";

// Audience Network placement IDs: custom, plain, all of each family, and the banner.
inline constexpr std::string_view kFbInter[3] = {"fb-inter-custom", "fb-inter", "fb-inter-all"};
inline constexpr std::string_view kFbExit[3] = {"fb-exit-custom", "fb-exit", "fb-exit-all"};
inline constexpr std::string_view kFbPanel[3] = {"fb-panel-custom", "fb-panel", "fb-panel-all"};
inline constexpr std::string_view kFbVideo[3] = {"fb-video-custom", "fb-video", "fb-video-all"};
inline constexpr std::string_view kFbBanner = "fb-banner";

// A house source whose availability the test sets.
struct HouseSource : mediation::GifHouseAds, mediation::FullScreenHouseAd {
    bool available = false;
    bool hasDecodedGif() const override { return available; }
    bool isFirstAvailable() const override { return available; }
};

class MediationTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::addToBuild(0, "Test", [](engine::Scene&) {});
        engine::SceneManager::addToBuild(1, "Other", [](engine::Scene&) {});
        engine::SceneManager::addToBuild(mediation::kGifHouseAdScene, "GifAd", [](engine::Scene&) {});
        engine::SceneManager::addToBuild(mediation::kFullScreenHouseAdScene, "FullScreenAd", [](engine::Scene&) {});
        runtime().start(0);

        sandbox_ = sb::SandboxSettings{};
        for (sb::Network n : sb::allNetworks) {
            sandbox_.network(n).fillProbability = 0.0;
            sandbox_.network(n).minLatencySeconds = kLatency;
            sandbox_.network(n).maxLatencySeconds = kLatency;
        }
        sb::Sandbox::configure(sandbox_);
        sb::AdScreen::setViewer({sb::ViewerAction::Close, kViewerClose});

        AdIDs::AdmobInterID = kInter;
        AdIDs::AdmobInter_CustomID = kInterCustom;
        AdIDs::AdmobInter_HighID = kInterHigh;
        AdIDs::AdmobVideoID = kVideo;
        AdIDs::AdmobNormalBannerID = kNormalBanner;
        AdIDs::AdmobBannerID = kSmartBanner;
        AdIDs::AdmobBigBannerID = kBigBanner;
        AdIDs::FBInter_CustomID = kFbInter[0];
        AdIDs::FBInterID = kFbInter[1];
        AdIDs::FBInter_AllID = kFbInter[2];
        AdIDs::FBInterExit_CustomID = kFbExit[0];
        AdIDs::FBInterExitID = kFbExit[1];
        AdIDs::FBInterExit_AllID = kFbExit[2];
        AdIDs::FBInterPanel_CustomID = kFbPanel[0];
        AdIDs::FBInterPanelID = kFbPanel[1];
        AdIDs::FBInterPanel_AllID = kFbPanel[2];
        AdIDs::FBVideoID_Custom = kFbVideo[0];
        AdIDs::FBVideoID = kFbVideo[1];
        AdIDs::FBVideoID_All = kFbVideo[2];
        AdIDs::FBBannerID = kFbBanner;
        AdIDs::AppLovinId = "applovin-sdk-key";
        MarquonAds::AdmobFill = true;
        // No order lists unless a test sets them.
        MarquonAds::ni = NativeInsterAdOrder{};
    }

    // Makes an ad unit fill (or fail) from its next load on: an AdMob one, or one of `network`
    // (named by kind where the network has no IDs: "rewardedVideo", "interstitial", ...).
    void fill(std::string_view adUnit, bool fills = true) { fill(sb::Network::AdMob, adUnit, fills); }
    void fill(sb::Network network, std::string_view adUnit, bool fills = true) {
        sandbox_.network(network).adUnits[std::string(adUnit)].fillProbability = fills ? 1.0 : 0.0;
        sb::Sandbox::configure(sandbox_);
    }

    // The scene's AdsUtils and the ad manager, started; their start-up loads have reported.
    void createAdManager() {
        engine::createObject("AdsUtils")->addComponent<AdsUtils>();
        adapters::createAdManager({});
        stepFrames(1);
        settle();
    }

    // Lets every pending load report (and a shown full-screen ad close).
    void settle() { stepReal(kViewerClose + 2 * kLatency + 0.1); }

    AdsMainManagerController& controller() { return *AdsMainManagerController::instance; }
    AdsManagerMainMenu& admob() { return *AdsManagerMainMenu::instance; }

    // Everything observed so far is forgotten: the next observations start from here.
    void forget() {
        traceStart_ = traceLines().size();
        logStart_ = logLines().size();
        eventStart_ = platform::Analytics::events().size();
    }

    // Calls mediation made through the adapter contract ("admob.show_interestitial").
    std::vector<std::string> calls() const { return traced("mediation", "call "); }
    // House screens loaded on top ("load 2 GifAd additive").
    std::vector<std::string> sceneLoads() const { return traced("scene", "load "); }
    // Ad events, as Flurry recorded them.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        const auto& all = platform::Analytics::events();
        for (std::size_t i = eventStart_; i < all.size(); ++i)
            if (all[i].service == "flurry") names.push_back(all[i].name);
        return names;
    }
    std::vector<std::string> debugLines() const {
        return std::vector<std::string>(logLines().begin() + long(logStart_), logLines().end());
    }
    int countLine(std::string_view line) const {
        int n = 0;
        for (const std::string& l : debugLines()) n += l == line;
        return n;
    }
    // AdMob SDK calls of one operation ("InterstitialAd.create"), each as its first argument.
    static std::vector<std::string> admobCalls(std::string_view operation) {
        return sdkCalls(sb::Network::AdMob, operation);
    }
    // A network's SDK calls of one operation, each as its first argument.
    static std::vector<std::string> sdkCalls(sb::Network network, std::string_view operation) {
        std::vector<std::string> args;
        for (const sb::AdEvent& e : sb::AdRecord::of(network, sb::AdEventKind::Call))
            if (e.name == operation) args.push_back(e.args.empty() ? "" : e.args[0]);
        return args;
    }

    sb::SandboxSettings sandbox_;

private:
    std::vector<std::string> traced(std::string_view kind, std::string_view prefix) const {
        std::vector<std::string> out;
        const auto& lines = traceLines();
        for (std::size_t i = traceStart_; i < lines.size(); ++i) {
            // "<seconds>\t<kind>\t<text>"
            const std::string& line = lines[i];
            const std::size_t tab = line.find('\t');
            const std::size_t tab2 = line.find('\t', tab + 1);
            if (line.compare(tab + 1, tab2 - tab - 1, kind) != 0) continue;
            std::string_view text = std::string_view(line).substr(tab2 + 1);
            if (text.starts_with(prefix)) out.emplace_back(text.substr(prefix.size()));
        }
        return out;
    }

    std::size_t traceStart_ = 0;
    std::size_t logStart_ = 0;
    std::size_t eventStart_ = 0;
};

}  // namespace mediation_test
