/*
 * Holds the state of one AppLovin SDK for the process and moves three ad slots (interstitial,
 * rewarded interstitial and banner) through it. A load goes through load(), which stores the
 * outcome in the slot's ready flag and then reports by an event string that sendEvent() routes to
 * the named receiver. Showing a full-screen ad uses up its flag, so another load is needed before
 * the next show, while a loaded banner stays loaded and is only moved, shown or hidden.
 * setSdkKey() must come before initializeSdk(), or loads answer with LOADFAILED.
 */
#include "platform/sandbox/applovin.h"

#include <map>

#include "engine/main_thread.h"
#include "platform/sandbox/ad_record.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/liveness.h"
#include "platform/sandbox/network_state.h"
#include "platform/sandbox/pending_load.h"

namespace platform::applovin {

using sandbox::AdEventKind;
using sandbox::AdKind;
using sandbox::AdRecord;
using sandbox::LoadOutcome;
using sandbox::Network;

namespace {

constexpr Network applovin = Network::AppLovin;

struct AppLovinState {
    std::string sdkKey;
    bool initialized = false;
    std::string receiverName;
    // Weak entries, so being registered does not keep a receiver alive; a name whose object is
    // gone may still be in the map.
    std::map<std::string, std::weak_ptr<EventReceiver>, std::less<>> receivers;
    bool interstitialReady = false;
    bool rewardedReady = false;
    sandbox::PendingLoad interstitialLoad;
    sandbox::PendingLoad rewardedLoad;
    sandbox::PendingLoad bannerLoad;
    bool bannerLoaded = false;
    int bannerScreenId = 0;
    sandbox::BannerPosition bannerPosition = sandbox::BannerPosition::Bottom;
    bool bannerWanted = false;   // shown and not hidden since
    sandbox::Liveness liveness;  // ends with the process state
};

AppLovinState& st() { return sandbox::NetworkState<AppLovinState>::get(); }

void call(std::string_view name, std::vector<std::string> args = {}) {
    AdRecord::add(applovin, AdEventKind::Call, name, 0, std::move(args));
}

// Sends one event string to the receiver of the moment; recorded as a drop when there is none.
void sendEvent(const std::string& event) {
    AppLovinState& s = st();
    std::weak_ptr<EventReceiver> receiver;
    // The name is looked up when the event is sent, not when the load began, so a
    // setEventReceiver() or registerReceiver() call made in between decides who gets it. An
    // unknown name leaves the pointer empty.
    if (auto it = s.receivers.find(s.receiverName); it != s.receivers.end()) receiver = it->second;
    AdRecord::deliver(applovin, "onAppLovinEventReceived", 0, {event, s.receiverName}, receiver, [receiver, event] {
        if (auto r = receiver.lock()) r->onAppLovinEventReceived(event);
    });
}

// Starts a load of one slot; `ready` is set from the outcome, then `filled` runs on a fill, then
// the event is sent.
void load(sandbox::PendingLoad& pending, const char* adUnit, bool AppLovinState::*ready,
          std::function<void()> filled = {}) {
    AppLovinState& s = st();
    // Without initialisation no request is started, and the slot's ready flag and the filled step
    // are left alone. The failure is posted instead of sent here, so the caller never gets its
    // event inside its own call.
    if (!s.initialized) {
        engine::MainThread::post([alive = s.liveness.watch()] {
            if (!alive.expired()) sendEvent("LOADFAILED");
        });
        return;
    }
    // The member pointer names the slot's flag without tying the callback to a state reference;
    // st() is fetched again when the outcome arrives. The flag is set first, so a receiver
    // handling LOADED already finds the slot ready.
    pending.start(applovin, adUnit, s.liveness.watch(), [ready, filled](const LoadOutcome& outcome) {
        st().*ready = outcome.fill;
        if (outcome.fill && filled) filled();
        sendEvent(outcome.fill ? "LOADED" : "LOADFAILED");
    });
}

// Only Top counts as the top edge; any other vertical code means the bottom. A horizontal code
// other than Left or Right centres the banner: (Left, Top) gives TopLeft, and (Center, Bottom)
// gives Bottom.
sandbox::BannerPosition bannerPosition(AdPosition horizontal, AdPosition vertical) {
    const bool top = vertical == AdPosition::Top;
    switch (horizontal) {
        case AdPosition::Left: return top ? sandbox::BannerPosition::TopLeft : sandbox::BannerPosition::BottomLeft;
        case AdPosition::Right: return top ? sandbox::BannerPosition::TopRight : sandbox::BannerPosition::BottomRight;
        default: return top ? sandbox::BannerPosition::Top : sandbox::BannerPosition::Bottom;
    }
}

std::string positionName(AdPosition position) {
    switch (position) {
        case AdPosition::Left: return "left";
        case AdPosition::Center: return "center";
        case AdPosition::Right: return "right";
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// Brings the screen in line with the wanted position and visibility. The first call places the
// banner and keeps its id; later calls send that id back, so one banner is updated instead of a
// second one being added. An id of 0 means not placed yet.
void placeBanner() {
    AppLovinState& s = st();
    sandbox::BannerAd banner;
    banner.network = applovin;
    banner.adUnit = "banner";
    banner.position = s.bannerPosition;
    banner.visible = s.bannerWanted;
    if (s.bannerScreenId == 0) {
        s.bannerScreenId = sandbox::AdScreen::placeBanner(banner, {});
    } else {
        banner.id = s.bannerScreenId;
        sandbox::AdScreen::updateBanner(banner);
    }
}

}  // namespace

void AppLovin::setSdkKey(std::string_view sdkKey) {
    call("AppLovin.setSdkKey", {std::string(sdkKey)});
    st().sdkKey = std::string(sdkKey);
}

void AppLovin::initializeSdk() {
    call("AppLovin.initializeSdk");
    AppLovinState& s = st();
    // The key is read at this moment only. Setting a key afterwards does not enable loads until
    // initializeSdk() is called again.
    s.initialized = !s.sdkKey.empty();
}

void AppLovin::setTestAdsEnabled(std::string_view enabled) {
    call("AppLovin.setTestAdsEnabled", {std::string(enabled)});
}

void AppLovin::setEventReceiver(std::string_view objectName) {
    call("AppLovin.setEventReceiver", {std::string(objectName)});
    st().receiverName = std::string(objectName);
}

void AppLovin::setRewardedVideoUsername(std::string_view userName) {
    call("AppLovin.setRewardedVideoUsername", {std::string(userName)});
}

void AppLovin::preloadInterstitial() {
    call("AppLovin.preloadInterstitial");
    AppLovinState& s = st();
    // An ad that is already waiting is kept: no new load starts, and no further LOADED event is
    // sent for it.
    if (s.interstitialReady) return;
    load(s.interstitialLoad, "interstitial", &AppLovinState::interstitialReady);
}

bool AppLovin::hasPreloadedInterstitial() { return st().interstitialReady; }

void AppLovin::showInterstitial() {
    call("AppLovin.showInterstitial");
    AppLovinState& s = st();
    if (!s.interstitialReady) return;
    // Cleared before the ad goes up, so a second show does nothing and a preload for the next ad
    // can start while this one is on screen.
    s.interstitialReady = false;
    sandbox::AdScreen::present(applovin, AdKind::Interstitial, "interstitial", {});
}

void AppLovin::loadRewardedInterstitial() {
    call("AppLovin.loadRewardedInterstitial");
    AppLovinState& s = st();
    if (s.rewardedReady) return;
    load(s.rewardedLoad, "rewardedInterstitial", &AppLovinState::rewardedReady);
}

bool AppLovin::isIncentInterstitialReady() { return st().rewardedReady; }

void AppLovin::showRewardedInterstitial() {
    call("AppLovin.showRewardedInterstitial");
    AppLovinState& s = st();
    if (!s.rewardedReady) return;
    s.rewardedReady = false;
    sandbox::FullScreenHooks hooks;
    hooks.completed = [alive = s.liveness.watch()] {
        if (!alive.expired()) sendEvent("REWARDAPPROVED");
    };
    sandbox::AdScreen::present(applovin, AdKind::RewardedVideo, "rewardedInterstitial", std::move(hooks));
}

void AppLovin::showAd(AdPosition horizontal, AdPosition vertical) {
    call("AppLovin.showAd", {positionName(horizontal), positionName(vertical)});
    AppLovinState& s = st();
    s.bannerPosition = bannerPosition(horizontal, vertical);
    s.bannerWanted = true;
    // Once a banner has filled, later calls only reposition it and send no event. After a failed
    // load the flag is still false, so the next showAd() tries again.
    if (s.bannerLoaded) {
        placeBanner();
        return;
    }
    load(s.bannerLoad, "banner", &AppLovinState::bannerLoaded, placeBanner);
}

void AppLovin::hideAd() {
    call("AppLovin.hideAd");
    AppLovinState& s = st();
    s.bannerWanted = false;
    // Nothing is on screen before the first fill. If a load is still running, its fill calls
    // placeBanner(), which reads bannerWanted and therefore places the banner hidden until the
    // next showAd().
    if (s.bannerScreenId != 0) placeBanner();
}

void AppLovin::registerReceiver(std::string_view objectName, std::weak_ptr<EventReceiver> receiver) {
    // Registering a name again replaces the earlier receiver.
    st().receivers[std::string(objectName)] = std::move(receiver);
}

}  // namespace platform::applovin
