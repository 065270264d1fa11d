/*
 * Simulates Unity Ads on one shared state that is rebuilt after each process-state reset.
 * Initialising starts a fetch for each full-screen placement; a fill marks it ready, a failure
 * schedules another try, and a show uses up the readiness and fetches again. The banner is
 * separate: it loads only on request and must be loaded before it can be shown. Game callbacks go
 * through AdRecord under a liveness token, so those still pending when the state is reset or the
 * banner unloaded are cut off.
 */
#include "platform/sandbox/unity_ads.h"

#include <map>

#include "engine/main_thread.h"
#include "platform/sandbox/ad_record.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/liveness.h"
#include "platform/sandbox/network_state.h"
#include "platform/sandbox/pending_load.h"

namespace platform::unityads {

using sandbox::AdEventKind;
using sandbox::AdRecord;
using sandbox::AdScreen;
using sandbox::LoadOutcome;
using sandbox::Network;

namespace {

constexpr Network unity = Network::UnityAds;
constexpr std::string_view bannerPlacement = "banner";

struct Placement {
    sandbox::AdKind kind = sandbox::AdKind::Interstitial;
    bool ready = false;
    sandbox::PendingLoad load;
};

// Two tokens split the lifetimes: liveness covers fetches, finish callbacks and the hide callback,
// while bannerLiveness covers banner loads and the show callback and is replaced at each unload.
struct UnityState {
    bool initialized = false;
    // The full-screen placements of the game's Unity Ads project.
    std::map<std::string, Placement, std::less<>> placements;
    bool bannerLoaded = false;
    sandbox::PendingLoad bannerLoad;
    // 0 means no banner is placed on the screen.
    int bannerScreenId = 0;
    bool bannerVisible = false;
    BannerOptions bannerOptions;       // of the latest show, for the hide
    sandbox::Liveness bannerLiveness;  // renewed when the banner is unloaded
    sandbox::Liveness liveness;        // ends with the process state

    // These two entries are the whole set: later code only looks placements up, so another id is
    // never ready.
    UnityState() {
        placements["video"].kind = sandbox::AdKind::Interstitial;
        placements["rewardedVideo"].kind = sandbox::AdKind::RewardedVideo;
    }
};

UnityState& st() { return sandbox::NetworkState<UnityState>::get(); }

void call(std::string_view name, std::vector<std::string> args = {}) {
    AdRecord::add(unity, AdEventKind::Call, name, 0, std::move(args));
}

std::string flag(bool value) { return value ? "true" : "false"; }

// Keeps one placement supplied. The id must be a key of placements, since at() throws otherwise;
// callers pass ids taken from the map or already found in it.
void fetch(const std::string& placementId) {
    UnityState& s = st();
    s.placements.at(placementId)
        .load.start(unity, placementId, s.liveness.watch(), [placementId](const LoadOutcome& outcome) {
            UnityState& s = st();
            Placement& placement = s.placements.at(placementId);
            if (outcome.fill) {
                placement.ready = true;
                AdRecord::add(unity, AdEventKind::Sdk, "placementReady", 0, {placementId});
                return;
            }
            AdRecord::add(unity, AdEventKind::Sdk, "placementFetchFailed", 0, {placementId, outcome.error});
            // PendingLoad clears its in-flight flag before this callback, so the retry is
            // accepted. With the default refetchSeconds a failed placement is tried again after 20
            // real seconds, and so on until a load fills.
            engine::RealTimer::after(sandbox::Sandbox::settings().network(unity).refetchSeconds,
                                     [placementId, alive = s.liveness.watch()] {
                                         if (!alive.expired()) fetch(placementId);
                                     });
        });
}

// Shared by both initialize() entry points, so whichever comes first does the work and the other
// is only recorded. On an unsupported device initialized stays false, and banner loads then report
// that the SDK is not initialized.
void start(std::string_view name, std::string_view gameId, bool testMode) {
    call(name, {std::string(gameId), flag(testMode)});
    UnityState& s = st();
    if (s.initialized || !Monetization::isSupported()) return;
    s.initialized = true;
    // The map is sorted, so "rewardedVideo" is fetched before "video" and takes the first step of
    // a network script.
    for (auto& [id, placement] : s.placements) fetch(id);
}

bool ready(std::string_view placementId) {
    UnityState& s = st();
    if (placementId == bannerPlacement) return s.bannerLoaded;
    auto it = s.placements.find(placementId);
    return it != s.placements.end() && it->second.ready;
}

std::string resultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "?";
}

// The finish callback as a function of the result, recorded, run while the SDK lives.
std::function<void(ShowResult)> finisher(std::function<void(ShowResult)> finishCallback) {
    // The token is taken when the show begins, not when the result arrives, so a result from
    // before a state reset cannot count as belonging to the new state.
    return [finishCallback = std::move(finishCallback), alive = st().liveness.watch()](ShowResult result) {
        AdRecord::deliver(unity, "ShowAdPlacementContent.finishCallback", 0, {resultName(result)}, alive, [&] {
            if (finishCallback) finishCallback(result);
        });
    };
}

}  // namespace

// ---- monetization

bool Monetization::isSupported() { return sandbox::Sandbox::settings().network(unity).supported; }

void Monetization::initialize(std::string_view gameId, bool testMode) {
    start("Monetization.initialize", gameId, testMode);
}

bool Monetization::isReady(std::string_view placementId) { return ready(placementId); }

// Returns null unless the placement is ready, but does not reserve the ad. Two contents obtained
// for one ready placement are possible: the first show() takes the ad, and the second reports
// Failed unless a new fetch has filled by then.
std::shared_ptr<PlacementContent> Monetization::getPlacementContent(std::string_view placementId) {
    call("Monetization.getPlacementContent", {std::string(placementId)});
    UnityState& s = st();
    auto it = s.placements.find(placementId);
    if (it == s.placements.end() || !it->second.ready) return nullptr;
    return std::make_shared<ShowAdPlacementContent>(std::string(placementId));
}

void ShowAdPlacementContent::show(std::function<void(ShowResult)> finishCallback) {
    call("ShowAdPlacementContent.show", {placementId()});
    auto finish = finisher(std::move(finishCallback));
    UnityState& s = st();
    auto it = s.placements.find(placementId());
    if (it == s.placements.end() || !it->second.ready) {
        // Posted, so the callback does not run inside show().
        engine::MainThread::post([finish] { finish(ShowResult::Failed); });
        return;
    }
    // Must precede the fetch's result, which sets ready again; the next ad can then load while
    // this one is on screen.
    it->second.ready = false;
    fetch(placementId());
    sandbox::FullScreenHooks hooks;
    // Closing after the video was watched gives Finished, closing earlier gives Skipped.
    hooks.closed = [finish](bool watched) { finish(watched ? ShowResult::Finished : ShowResult::Skipped); };
    hooks.failed = [finish](const std::string&) { finish(ShowResult::Failed); };
    AdScreen::present(unity, it->second.kind, placementId(), std::move(hooks));
}

// ---- advertisement and banner

void Advertisement::initialize(std::string_view gameId, bool testMode) {
    start("Advertisement.initialize", gameId, testMode);
}

bool Advertisement::isReady(std::string_view placementId) { return ready(placementId); }

void Advertisement::Banner::load(std::string_view placementId, BannerLoadOptions options) {
    call("Banner.load", {std::string(placementId)});
    UnityState& s = st();
    // Taken at the call: hide(true) renews the token, so callbacks of a load made before the
    // unload are dropped.
    const auto alive = s.bannerLiveness.watch();
    auto report = [alive, options](const LoadOutcome& outcome) {
        if (outcome.fill) {
            AdRecord::deliver(unity, "Banner.loadCallback", 0, {}, alive, options.loadCallback);
        } else {
            AdRecord::deliver(unity, "Banner.errorCallback", 0, {outcome.error}, alive, [&] {
                if (options.errorCallback) options.errorCallback(outcome.error);
            });
        }
    };
    if (!s.initialized || placementId != bannerPlacement) {
        // The missing initialisation is named first, even when the placement is unknown too.
        const std::string error = s.initialized ? "Unknown placement" : "Unity Ads is not initialized";
        engine::MainThread::post([report, error] { report(LoadOutcome{false, 0.0, error}); });
        return;
    }
    s.bannerLoad.start(unity, std::string(placementId), alive, [report](const LoadOutcome& outcome) {
        // Set before the report, so a load callback that calls show() finds the banner loaded.
        if (outcome.fill) st().bannerLoaded = true;
        report(outcome);
    });
}

void Advertisement::Banner::show(std::string_view placementId, BannerOptions options) {
    call("Banner.show", {std::string(placementId)});
    UnityState& s = st();
    if (placementId != bannerPlacement || !s.bannerLoaded) return;
    sandbox::BannerAd banner;
    banner.network = unity;
    banner.adUnit = std::string(placementId);
    banner.position = sandbox::BannerPosition::Bottom;
    banner.visible = true;
    // A banner already placed is updated under its old id, which also makes a hidden one visible
    // again without adding a second.
    if (s.bannerScreenId == 0) {
        s.bannerScreenId = AdScreen::placeBanner(banner, {});
    } else {
        banner.id = s.bannerScreenId;
        AdScreen::updateBanner(banner);
    }
    // Stored before the post below, which reads showCallback from the state because options has
    // been moved from.
    s.bannerOptions = std::move(options);
    s.bannerVisible = true;
    engine::MainThread::post(
        AdRecord::hook(unity, "Banner.showCallback", 0, s.bannerLiveness.watch(), s.bannerOptions.showCallback));
}

void Advertisement::Banner::hide(bool unloadBanner) {
    call("Banner.hide", {flag(unloadBanner)});
    UnityState& s = st();
    if (s.bannerScreenId == 0) return;
    // Only a visible banner reports a hide, so hiding twice calls back once. The SDK's token is
    // used because renew() below would end the banner's before the posted callback runs.
    if (s.bannerVisible) {
        // The hide is reported also when the banner is unloaded with it.
        engine::MainThread::post(
            AdRecord::hook(unity, "Banner.hideCallback", 0, s.liveness.watch(), s.bannerOptions.hideCallback));
    }
    s.bannerVisible = false;
    if (unloadBanner) {
        AdScreen::removeBanner(s.bannerScreenId);
        s.bannerScreenId = 0;
        s.bannerLoaded = false;
        // Needed besides renew(): a report whose token has expired returns without clearing the
        // in-flight flag, so later banner loads would be refused.
        s.bannerLoad.cancel();
        s.bannerLiveness.renew();
        return;
    }
    // The banner stays loaded and keeps its id, so the next show needs no new load.
    AdScreen::setBannerVisible(s.bannerScreenId, false);
}

}  // namespace platform::unityads
