/*
 * Routes each mediation request to the adapter registered for the network, or straight to the SDK
 * for ironSource and parts of AppLovin. The usual path looks up the adapter, announces the
 * operation by the name in the network table, then makes the call. A missing adapter or an empty
 * name ends that path without a call or a trace line. Nothing is stored here: readiness is asked
 * afresh each time, and shows do not test it themselves.
 */
#include "mediation/adapter_calls.h"

#include <string>
#include <string_view>

#include "engine/trace.h"
#include "mediation/ad_networks.h"
#include "platform/sandbox/applovin.h"
#include "platform/sandbox/ironsource.h"

namespace mediation::calls {

namespace {

using platform::applovin::AppLovin;
using platform::ironsource::IronSource;

const OperationNames& names(AdNetwork network) { return mediatedNetwork(network).operations; }

// Announces one call; false when the network is never asked for this operation.
bool announce(AdNetwork network, std::string_view operation) {
    // Comes before the listening test so that the answer, which decides whether the call is made,
    // is the same with and without a trace listener.
    if (operation.empty()) return false;
    // Spares building the text when nobody would receive it.
    if (!engine::Trace::listening()) return true;
    std::string text = "call ";
    // For Audience Network's interstitial request this yields "call fb.loadinterstitial".
    text.append(traceName(network)).append(".").append(operation);
    engine::Trace::emit("mediation", text);
    return true;
}

}  // namespace

bool interstitialReady(AdNetwork network) {
    if (network == AdNetwork::IronSource) return IronSource::isInterstitialReady();
    // Asks the SDK, yet showInterstitial goes through the AppLovin adapter: ready here does not
    // imply that an adapter is registered to show it.
    if (network == AdNetwork::AppLovin) return AppLovin::hasPreloadedInterstitial();
    const InterstitialAdapter* adapter = AdAdapters::interstitial(network);
    return adapter && adapter->interstitialReady();
}

void requestInterstitial(AdNetwork network) {
    if (network == AdNetwork::IronSource || network == AdNetwork::AppLovin) {
        // The result is not consulted on the SDK paths; the request goes out whatever the table
        // says, so the name only feeds the trace.
        announce(network, names(network).interstitialRequest);
        network == AdNetwork::IronSource ? IronSource::loadInterstitial() : AppLovin::preloadInterstitial();
        return;
    }
    InterstitialAdapter* adapter = AdAdapters::interstitial(network);
    // The adapter is tested first, so a network without one leaves no trace line claiming it was
    // asked.
    if (adapter && announce(network, names(network).interstitialRequest)) adapter->requestInterstitial();
}

void showInterstitial(AdNetwork network) {
    if (network == AdNetwork::IronSource) {
        announce(network, names(network).interstitialShow);
        IronSource::showInterstitial();
        return;
    }
    if (network == AdNetwork::AppLovin) {
        // AppLovin's adapter has its own interface and its own place in the registry, so the
        // per-network lookup below would not find it.
        AppLovinAdapter* adapter = AdAdapters::appLovin();
        if (adapter && announce(network, names(network).interstitialShow)) adapter->ShowInterstitial();
        return;
    }
    InterstitialAdapter* adapter = AdAdapters::interstitial(network);
    if (adapter && announce(network, names(network).interstitialShow)) adapter->showInterstitial();
}

bool rewardedReady(AdNetwork network) {
    if (network == AdNetwork::IronSource) return IronSource::isRewardedVideoAvailable();
    if (network == AdNetwork::AppLovin) return AppLovin::isIncentInterstitialReady();
    const RewardedAdapter* adapter = AdAdapters::rewarded(network);
    return adapter && adapter->rewardedReady();
}

void requestRewarded(AdNetwork network) {
    if (network == AdNetwork::IronSource) return;  // fetches by itself
    if (network == AdNetwork::AppLovin) {
        AppLovinAdapter* adapter = AdAdapters::appLovin();
        if (adapter && announce(network, names(network).rewardedRequest)) adapter->LoadRewardedInterstitial();
        return;
    }
    RewardedAdapter* adapter = AdAdapters::rewarded(network);
    // The empty request name stops Unity Ads here, as it fetches rewarded videos by itself.
    if (adapter && announce(network, names(network).rewardedRequest)) adapter->requestRewarded();
}

void showRewarded(AdNetwork network) {
    if (network == AdNetwork::IronSource) {
        announce(network, names(network).rewardedShow);
        IronSource::showRewardedVideo();
        return;
    }
    if (network == AdNetwork::AppLovin) {
        AppLovinAdapter* adapter = AdAdapters::appLovin();
        if (adapter && announce(network, names(network).rewardedShow)) adapter->ShowRewardedInterstitial();
        return;
    }
    RewardedAdapter* adapter = AdAdapters::rewarded(network);
    if (adapter && announce(network, names(network).rewardedShow)) adapter->showRewarded();
}

void withdrawRewarded(AdNetwork network) {
    // The interface's default withdrawRequest does nothing, so this is harmless for adapters that
    // have no pending request to forget.
    if (RewardedAdapter* adapter = AdAdapters::rewarded(network)) adapter->withdrawRequest();
}

bool bannerShowing(AdNetwork network) {
    // Separate for the same reason as the shows: AppLovin's banner state is on AppLovinAdapter,
    // not on a BannerAdapter.
    if (network == AdNetwork::AppLovin) {
        const AppLovinAdapter* adapter = AdAdapters::appLovin();
        return adapter && adapter->bannerShowing();
    }
    const BannerAdapter* adapter = AdAdapters::banner(network);
    return adapter && adapter->bannerShowing();
}

void requestBanner(AdNetwork network) {
    // AppLovin needs no branch: its banner request name is empty, so nothing would be asked even
    // if a banner adapter were registered for it.
    BannerAdapter* adapter = AdAdapters::banner(network);
    if (adapter && announce(network, names(network).bannerRequest)) adapter->requestBanner();
}

void showBanner(AdNetwork network) {
    if (network == AdNetwork::AppLovin) {
        AppLovinAdapter* adapter = AdAdapters::appLovin();
        if (adapter && announce(network, names(network).bannerShow)) adapter->ShowBanner();
        return;
    }
    BannerAdapter* adapter = AdAdapters::banner(network);
    if (adapter && announce(network, names(network).bannerShow)) adapter->showBanner();
}

void hideBanner(AdNetwork network) {
    if (network == AdNetwork::AppLovin) {
        AppLovinAdapter* adapter = AdAdapters::appLovin();
        if (adapter && announce(network, names(network).bannerHide)) adapter->hideBanner();
        return;
    }
    BannerAdapter* adapter = AdAdapters::banner(network);
    // Unity Ads has no hide name, so its banner stays up even though it has names for loading and
    // showing.
    if (!adapter || !announce(network, names(network).bannerHide)) return;
    // One hideBanner call covers two steps of the network's own code, hence two trace lines: for
    // AdMob "hide_normal_banner" then "hidebanner", for Audience Network "DestroyBanner" then
    // "loadbanner".
    announce(network, names(network).bannerHideSecond);
    adapter->hideBanner();
}

}  // namespace mediation::calls
