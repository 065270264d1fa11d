/*
 * Gives mediation one guarded way to reach the registered adapters. Requests, shows and hides look
 * up the adapter, let announce check and trace the operation, and then forward the call. The
 * adapter is looked up afresh on each call and never kept, because it can withdraw its
 * registration in between.
 */
#include "mediation/adapter_calls.h"

#include <string>
#include <string_view>

#include "engine/trace.h"
#include "mediation/ad_networks.h"

namespace mediation::calls {

namespace {

// The reference points into the static network table, so using it directly in a call is fine.
const OperationNames& names(AdNetwork network) { return mediatedNetwork(network).operations; }

// Announces one call; false when the network is never asked for this operation.
bool announce(AdNetwork network, std::string_view operation) {
    // The empty name also blocks the real call: Unity Ads has no interstitialRequest name, so
    // requestInterstitial never reaches its adapter.
    if (operation.empty()) return false;
    // The result decides whether the caller goes on, so it must be true even when nobody listens;
    // only building the text is saved.
    if (!engine::Trace::listening()) return true;
    std::string text = "call ";
    text.append(traceName(network)).append(".").append(operation);
    engine::Trace::emit("mediation", text);
    return true;
}

}  // namespace

bool interstitialReady(AdNetwork network) {
    const InterstitialAdapter* adapter = AdAdapters::interstitial(network);
    return adapter && adapter->interstitialReady();
}

void requestInterstitial(AdNetwork network) {
    InterstitialAdapter* adapter = AdAdapters::interstitial(network);
    // The adapter is tested first, so a network with none registered leaves no trace line for a
    // call that did not happen.
    if (adapter && announce(network, names(network).interstitialRequest)) adapter->requestInterstitial();
}

void showInterstitial(AdNetwork network) {
    InterstitialAdapter* adapter = AdAdapters::interstitial(network);
    if (adapter && announce(network, names(network).interstitialShow)) adapter->showInterstitial();
}

bool rewardedReady(AdNetwork network) {
    const RewardedAdapter* adapter = AdAdapters::rewarded(network);
    return adapter && adapter->rewardedReady();
}

void requestRewarded(AdNetwork network) {
    RewardedAdapter* adapter = AdAdapters::rewarded(network);
    if (adapter && announce(network, names(network).rewardedRequest)) adapter->requestRewarded();
}

void showRewarded(AdNetwork network) {
    RewardedAdapter* adapter = AdAdapters::rewarded(network);
    if (adapter && announce(network, names(network).rewardedShow)) adapter->showRewarded();
}

void withdrawRewarded(AdNetwork network) {
    // Skips announce, as the table has no name for this operation.
    if (RewardedAdapter* adapter = AdAdapters::rewarded(network)) adapter->withdrawRequest();
}

bool bannerShowing(AdNetwork network) {
    const BannerAdapter* adapter = AdAdapters::banner(network);
    return adapter && adapter->bannerShowing();
}

void requestBanner(AdNetwork network) {
    BannerAdapter* adapter = AdAdapters::banner(network);
    if (adapter && announce(network, names(network).bannerRequest)) adapter->requestBanner();
}

void showBanner(AdNetwork network) {
    BannerAdapter* adapter = AdAdapters::banner(network);
    if (adapter && announce(network, names(network).bannerShow)) adapter->showBanner();
}

void hideBanner(AdNetwork network) {
    BannerAdapter* adapter = AdAdapters::banner(network);
    if (!adapter || !announce(network, names(network).bannerHide)) return;
    // One hide can be two operations on the network's side: AdMob traces hide_normal_banner and
    // then hidebanner, followed by a single adapter call. The result is ignored because the second
    // name may be empty, as for AppLovin, and the hide must still go ahead.
    announce(network, names(network).bannerHideSecond);
    adapter->hideBanner();
}

}  // namespace mediation::calls
