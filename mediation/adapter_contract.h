// The adapter contract: what mediation needs of an ad network, and where it finds each network.
//
// Mediation never includes an adapter. Each adapter implements the interfaces of the ad kinds it
// serves and registers them under its network when it publishes its live instance (in awake),
// withdrawing them when it goes (onDestroy). A network with nothing registered for a kind counts
// as never ready and is asked nothing. A new network is one row in platform/ad_network.h, one in
// mediation/ad_networks.h (with its per-network operations of the controller) and its adapter.
// Every network takes the same path (mediation/adapter_calls.h).
//
//     void AdsManagerMainMenu::awake() {
//         instance = this;
//         mediation::AdAdapters::setInterstitial(mediation::AdNetwork::AdMob, this);
//     }
//
// What every implementation promises (mediation relies on it):
//   - a readiness test answers at once from state the adapter keeps and changes nothing;
//   - a request starts an asynchronous load and returns at once; a failed load is handled inside
//     the adapter and is never reported: mediation only ever sees "not ready";
//   - a show shows the ad only if one is loaded, and the adapter is not ready afterwards until
//     its next load completes;
//   - a rewarded adapter calls AdsMainManagerController::give_Reward() once per video watched to
//     its end, never for a skipped or failed one;
//   - a banner adapter keeps its banner property of AdsMainManagerController current.
//
// Two adapters answer readiness from their SDK rather than from state of their own: ironSource's,
// which mediation owns (mediation/iron_source_ads.h: the game has no other), and AppLovin's
// (ApplovinMainMenu), whose SDK keeps the preloaded ads. The request operations include what
// mediation sets on the adapter before a request (the AdMob and Audience Network ad-unit
// selectors).
#pragma once

#include "platform/ad_network.h"

namespace mediation {

// The networks mediation can reach (platform/ad_network.h).
using AdNetwork = platform::AdNetwork;

class InterstitialAdapter {
public:
    virtual ~InterstitialAdapter() = default;
    virtual bool interstitialReady() const = 0;
    // Not called for networks that fetch by themselves (Unity Ads).
    virtual void requestInterstitial() = 0;
    virtual void showInterstitial() = 0;
};

class RewardedAdapter {
public:
    virtual ~RewardedAdapter() = default;
    virtual bool rewardedReady() const = 0;
    // Not called for networks that fetch by themselves (Unity Ads, ironSource).
    virtual void requestRewarded() = 0;
    virtual void showRewarded() = 0;
    // Another network's video is being shown: a network that shows its video the moment it
    // arrives (StartApp) forgets the request still on its way, so one call never shows two.
    virtual void withdrawRequest() {}
};

// A mediated banner. Whether it has loaded is the controller's banner property, not asked here.
class BannerAdapter {
public:
    virtual ~BannerAdapter() = default;
    // The banner is meant to be on screen (AdMob is_admobban_show, Audience Network
    // is_fb_bannershow). Unity Ads: never consulted.
    virtual bool bannerShowing() const = 0;
    virtual void requestBanner() = 0;
    virtual void showBanner() = 0;
    // Takes the network's banners off the screen as the banner table says (AdMob: the normal
    // and the smart banner; Audience Network: destroy and load afresh). Not called for Unity Ads.
    virtual void hideBanner() = 0;
};

// The AdMob big banner, which the ad-call helper hides when a panel closes.
class BigBannerAdapter {
public:
    virtual ~BigBannerAdapter() = default;
    virtual bool bigBannerExists() const = 0;
    virtual void hideBigBanner() = 0;
};

// Where mediation finds each network. Registrations are plain pointers: an adapter withdraws
// its own (passes null) before it goes. Reset at every launch.
class AdAdapters {
public:
    static void setInterstitial(AdNetwork network, InterstitialAdapter* adapter);
    static void setRewarded(AdNetwork network, RewardedAdapter* adapter);
    static void setBanner(AdNetwork network, BannerAdapter* adapter);
    static void setBigBanner(BigBannerAdapter* adapter);

    // Null while the network has nothing registered for that kind.
    static InterstitialAdapter* interstitial(AdNetwork network);
    static RewardedAdapter* rewarded(AdNetwork network);
    static BannerAdapter* banner(AdNetwork network);
    static BigBannerAdapter* bigBanner();
};

}  // namespace mediation
