/*
 * Simulates two independent ad slots, an interstitial and a rewarded video, each with a ready flag
 * and a pending load in process-wide state. init() starts the rewarded cycle: fetchRewarded() sets
 * the flag, showRewardedVideo() clears it, and the end of the show fetches again. Interstitials
 * have no such cycle and are loaded by a call from the game, which has an effect only after
 * init(). Calls such as setUserId() and onApplicationPause() do nothing beyond being written to
 * the ad record.
 */
#include "platform/sandbox/ironsource.h"

#include <memory>

#include "engine/main_thread.h"
#include "platform/sandbox/ad_record.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/liveness.h"
#include "platform/sandbox/network_state.h"
#include "platform/sandbox/pending_load.h"

namespace platform::ironsource {

using sandbox::AdEventKind;
using sandbox::AdKind;
using sandbox::AdRecord;
using sandbox::LoadOutcome;
using sandbox::Network;

namespace {

constexpr Network ironsource = Network::IronSource;

struct IronSourceState {
    bool initialized = false;
    bool interstitialReady = false;
    bool rewardedReady = false;
    sandbox::PendingLoad interstitialLoad;
    sandbox::PendingLoad rewardedLoad;
    sandbox::Liveness liveness;  // ends with the process state
};

IronSourceState& st() { return sandbox::NetworkState<IronSourceState>::get(); }

void call(std::string_view name, std::vector<std::string> args = {}) {
    AdRecord::add(ironsource, AdEventKind::Call, name, 0, std::move(args));
}

// A fill ends the chain until the video is shown; a failure arms a timer that calls this function
// again. With refetchSeconds at 30, three failures in a row mean 90 seconds of waiting, plus the
// loads themselves, before the fourth fetch.
void fetchRewarded() {
    IronSourceState& s = st();
    s.rewardedLoad.start(ironsource, "rewardedVideo", s.liveness.watch(), [](const LoadOutcome& outcome) {
        IronSourceState& s = st();
        s.rewardedReady = outcome.fill;
        if (outcome.fill) {
            AdRecord::add(ironsource, AdEventKind::Sdk, "rewardedVideoAvailable");
            return;
        }
        AdRecord::add(ironsource, AdEventKind::Sdk, "rewardedVideoFetchFailed", 0, {outcome.error});
        engine::RealTimer::after(sandbox::Sandbox::settings().network(ironsource).refetchSeconds,
                                 [alive = s.liveness.watch()] {
                                     if (!alive.expired()) fetchRewarded();
                                 });
    });
}

}  // namespace

void IronSource::reportAppStarted() { call("IronSource.reportAppStarted"); }

void IronSource::setUseClientSideCallbacks(bool use) {
    call("IronSource.setUseClientSideCallbacks", {use ? "true" : "false"});
}

std::string IronSource::getAdvertiserId() {
    call("IronSource.getAdvertiserId");
    return sandbox::Sandbox::settings().advertiserId;
}

void IronSource::validateIntegration() { call("IronSource.validateIntegration"); }

void IronSource::setUserId(std::string_view userId) { call("IronSource.setUserId", {std::string(userId)}); }

void IronSource::init(std::string_view appKey) {
    call("IronSource.init", {std::string(appKey)});
    IronSourceState& s = st();
    // A second init() is recorded but must not start another fetch beside the running cycle.
    if (s.initialized) return;
    s.initialized = true;
    fetchRewarded();
}

void IronSource::onApplicationPause(bool paused) { call("IronSource.onApplicationPause", {paused ? "true" : "false"}); }

bool IronSource::isInterstitialReady() { return st().interstitialReady; }

void IronSource::loadInterstitial() {
    call("IronSource.loadInterstitial");
    IronSourceState& s = st();
    // A ready interstitial is kept: loading again before showing it is recorded and otherwise
    // ignored.
    if (!s.initialized || s.interstitialReady) return;
    s.interstitialLoad.start(ironsource, "interstitial", s.liveness.watch(), [](const LoadOutcome& outcome) {
        st().interstitialReady = outcome.fill;
        AdRecord::add(ironsource, AdEventKind::Sdk, outcome.fill ? "interstitialReady" : "interstitialLoadFailed", 0,
                      outcome.fill ? std::vector<std::string>{} : std::vector<std::string>{outcome.error});
    });
}

void IronSource::showInterstitial() {
    call("IronSource.showInterstitial");
    IronSourceState& s = st();
    if (!s.interstitialReady) return;
    s.interstitialReady = false;
    // No hooks are passed, so nothing is loaded when the ad closes; the game has to call
    // loadInterstitial() again.
    sandbox::AdScreen::present(ironsource, AdKind::Interstitial, "interstitial", {});
}

bool IronSource::isRewardedVideoAvailable() { return st().rewardedReady; }

void IronSource::showRewardedVideo() {
    call("IronSource.showRewardedVideo");
    IronSourceState& s = st();
    if (!s.rewardedReady) return;
    // Cleared before the ad is presented, so isRewardedVideoAvailable() reports false until the
    // next fill and a second call shows nothing.
    s.rewardedReady = false;
    // The next video is fetched once this one has left the screen.
    auto next = [alive = s.liveness.watch()] {
        if (!alive.expired()) fetchRewarded();
    };
    sandbox::FullScreenHooks hooks;
    hooks.closed = [next](bool) { next(); };
    // A failed show must fetch as well: without this hook the cycle would stop for good, since a
    // repeated init() does not restart it.
    hooks.failed = [next](const std::string&) { next(); };
    sandbox::AdScreen::present(ironsource, AdKind::RewardedVideo, "rewardedVideo", std::move(hooks));
}

}  // namespace platform::ironsource
