#include "mediation/adapter_calls.h"

#include <string>
#include <string_view>

#include "engine/trace.h"

namespace mediation::calls {

namespace {

// The adapter or SDK operations behind each contract operation, per network, as the networks'
// own code names them. Empty: mediation never asks that network for it.
struct OperationNames {
    std::string_view interstitialRequest, interstitialShow;
    std::string_view rewardedRequest, rewardedShow;
    std::string_view bannerRequest, bannerShow, bannerHide, bannerHideSecond;
};

constexpr std::array<OperationNames, adNetworkCount> kNames = {{
    // AdMob
    {"Request_AdmobInterestitial", "show_interestitial", "request_rewardvideo", "showrewardvideo",
     "request_normal_banner", "show_normal_banner", "hide_normal_banner", "hidebanner"},
    // Audience Network
    {"loadinterstitial", "ShowInterstitial", "loadrewardedvideo", "ShowRewardedVideo", "loadbanner", "showBanner",
     "DestroyBanner", "loadbanner"},
    // Unity Ads: fetches by itself; its banner is never hidden by mediation.
    {"", "show_interestAd", "", "WaitForAd", "LoadBanner", "ShowUnityBanner", "", ""},
    // Chartboost
    {"casheinstertital", "showinstertitial", "cacherewardedvideo", "showrewardedvideo", "", "", "", ""},
    // ironSource: its SDK, asked directly; rewarded videos fetch by themselves.
    {"loadInterstitial", "showInterstitial", "", "showRewardedVideo", "", "", "", ""},
    // AppLovin: its SDK for loading, ApplovinMainMenu for showing.
    {"preloadInterstitial", "ShowInterstitial", "LoadRewardedInterstitial", "ShowRewardedInterstitial", "",
     "ShowBanner", "hideBanner", ""},
    // StartApp: the house fall-back.
    {"request_interstad", "show_interestitialad", "request_rewardvideoad", "show_rewardad", "", "", "", ""},
}};

const OperationNames& names(AdNetwork network) { return kNames[static_cast<std::size_t>(network)]; }

// Announces one call; false when the network is never asked for this operation.
bool announce(AdNetwork network, std::string_view operation) {
    if (operation.empty()) return false;
    std::string text = "call ";
    text.append(adNetworkKey(network)).append(".").append(operation);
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
    announce(network, names(network).bannerHideSecond);
    adapter->hideBanner();
}

}  // namespace mediation::calls
