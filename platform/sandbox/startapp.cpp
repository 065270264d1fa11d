/*
 * Plays the StartApp calls against one process-wide state: a public method records its call, then
 * starts a load or presents a screen. A load that fills puts its ad type in a single slot, and a
 * show empties that slot and presents the ad, so a show has an effect only after a load has
 * filled. Outcomes come back through closures that hold the listener by weak pointer and lock it
 * when they run. The splash ad takes its own path and leaves the slot alone.
 */
#include "platform/sandbox/startapp.h"

#include <optional>

#include "engine/key_value_store.h"
#include "platform/sandbox/ad_record.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/liveness.h"
#include "platform/sandbox/network_state.h"
#include "platform/sandbox/pending_load.h"

namespace platform::startapp {

using sandbox::AdEventKind;
using sandbox::AdKind;
using sandbox::AdRecord;
using sandbox::LoadOutcome;
using sandbox::Network;

namespace {

constexpr Network startapp = Network::StartApp;

struct StartAppState {
    bool initialized = false;
    std::weak_ptr<VideoListener> videoListener;
    std::optional<AdType> held;  // the ad the SDK holds: the latest that loaded
    sandbox::PendingLoad fullPageLoad;
    sandbox::PendingLoad videoLoad;
    sandbox::PendingLoad splashLoad;
    sandbox::Liveness liveness;  // ends with the process state
};

// The SDK's state, initialised on first use.
StartAppState& st() {
    StartAppState& s = sandbox::NetworkState<StartAppState>::get();
    // The public methods record their call before they reach the state, so a first loadAd is
    // recorded as the loadAd call followed by "initialize".
    if (!s.initialized) {
        s.initialized = true;
        AdRecord::add(startapp, AdEventKind::Sdk, "initialize", 0, {engine::Prefs::getString("StartAppID")});
    }
    return s;
}

void call(std::string_view name, std::vector<std::string> args = {}) {
    AdRecord::add(startapp, AdEventKind::Call, name, 0, std::move(args));
}

std::string adUnit(AdType type) { return type == AdType::RewardedVideo ? "rewardedVideo" : "fullpage"; }

void show(std::weak_ptr<AdDisplayListener> display) {
    StartAppState& s = st();
    if (!s.held) return;
    const AdType type = *s.held;
    // Emptied before the ad is presented: a second show with no new fill in between returns above.
    // The type is copied out first because the hooks and the ad kind below depend on it.
    s.held.reset();
    auto toDisplay = [display](const char* name, void (AdDisplayListener::*method)()) {
        return AdRecord::hook(startapp, std::string("AdDisplayListener.") + name, 0, display, [display, method] {
            if (auto listener = display.lock()) ((*listener).*method)();
        });
    };
    sandbox::FullScreenHooks hooks;
    // showAd() without a listener passes an empty weak pointer, which counts as expired, so these
    // three hooks stay unset just as for a listener that is already gone.
    if (!display.expired()) {
        hooks.opened = toDisplay("adDisplayed", &AdDisplayListener::adDisplayed);
        hooks.clicked = toDisplay("adClicked", &AdDisplayListener::adClicked);
        hooks.closed = [hidden = toDisplay("adHidden", &AdDisplayListener::adHidden)](bool) { hidden(); };
    }
    // Independent of the display listener, so a rewarded video shown through the plain showAd()
    // still reports its completion.
    if (type == AdType::RewardedVideo) {
        // The video listener of the moment the video ends.
        hooks.completed = [alive = s.liveness.watch()] {
            // Tested before st(), because st() may itself initialise the SDK; a video that ends
            // after its state has gone must not do that.
            if (alive.expired()) return;
            const std::weak_ptr<VideoListener> video = st().videoListener;
            AdRecord::deliver(startapp, "VideoListener.onVideoCompleted", 0, {}, video, [video] {
                if (auto listener = video.lock()) listener->onVideoCompleted();
            });
        };
    }
    sandbox::AdScreen::present(startapp, type == AdType::RewardedVideo ? AdKind::RewardedVideo : AdKind::Interstitial,
                               adUnit(type), std::move(hooks));
}

}  // namespace

void StartAppWrapper::setVideoListener(std::shared_ptr<VideoListener> listener) {
    call("StartAppWrapper.setVideoListener");
    // Replaces the previous listener; a null pointer leaves none. The caller has to keep the
    // object alive, as no ownership is taken.
    st().videoListener = listener;
}

void StartAppWrapper::loadAd(AdType type, std::shared_ptr<AdEventListener> listener) {
    call("StartAppWrapper.loadAd", {adUnit(type)});
    StartAppState& s = st();
    sandbox::PendingLoad& load = type == AdType::RewardedVideo ? s.videoLoad : s.fullPageLoad;
    load.start(startapp, adUnit(type), s.liveness.watch(),
               [type, weak = std::weak_ptr<AdEventListener>(listener)](const LoadOutcome& outcome) {
                   if (outcome.fill) {
                       // Set before the listener is told, so onReceiveAd can call showAd at once.
                       // Both types share the slot: if FullPage fills and then RewardedVideo fills
                       // with no show between, the next show presents the rewarded video and the
                       // one after it nothing.
                       st().held = type;
                       AdRecord::deliver(startapp, "AdEventListener.onReceiveAd", 0, {adUnit(type)}, weak, [weak] {
                           if (auto l = weak.lock()) l->onReceiveAd();
                       });
                   } else {
                       AdRecord::deliver(startapp, "AdEventListener.onFailedToReceiveAd", 0,
                                         {adUnit(type), outcome.error}, weak, [weak, outcome] {
                                             if (auto l = weak.lock()) l->onFailedToReceiveAd(outcome.error);
                                         });
                   }
               });
}

void StartAppWrapper::showAd() {
    call("StartAppWrapper.showAd");
    show({});
}

void StartAppWrapper::showAd(std::shared_ptr<AdDisplayListener> listener) {
    call("StartAppWrapper.showAd", {"displayListener"});
    show(listener);
}

void StartAppWrapper::showSplash() {
    call("StartAppWrapper.showSplash");
    StartAppState& s = st();
    // Presented straight from the load's outcome without hooks, so an ad already held for showAd
    // stays held.
    s.splashLoad.start(startapp, "splash", s.liveness.watch(), [](const LoadOutcome& outcome) {
        AdRecord::add(startapp, AdEventKind::Sdk, outcome.fill ? "splashLoaded" : "splashFailed", 0,
                      outcome.fill ? std::vector<std::string>{} : std::vector<std::string>{outcome.error});
        if (outcome.fill) sandbox::AdScreen::present(startapp, AdKind::Splash, "splash", {});
    });
}

}  // namespace platform::startapp
