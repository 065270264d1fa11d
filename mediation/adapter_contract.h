// The adapter contract: what mediation needs of an ad network, and where it finds each network.
//
// Mediation never includes an adapter. Each adapter implements the interfaces of the ad kinds it
// serves and registers them under its network when it publishes its live instance (in awake),
// withdrawing them when it goes (onDestroy). A network with nothing registered for a kind counts
// as never ready and is asked nothing, so a new adapter plugs in without touching mediation.
//
//     void AdsManagerMainMenu::awake() {
//         instance = this;
//         mediation::AdAdapters::setInterstitial(mediation::AdNetwork::Admob, &interstitials_);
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
// ironSource and AppLovin have no adapter of their own for loading: whoever starts their SDK
// registers an implementation that asks the SDK directly (readiness, load) and shows as the
// network's Part says. The request operations include what mediation sets on the adapter before
// a request (the AdMob and Audience Network interstitial ad-unit selectors).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace mediation {

// The networks mediation can reach. StartApp has no key in the order lists: it is reached only
// as a house fall-back.
enum class AdNetwork { Admob, FB, UnityAd, Chartboost, IronSource, Applovin, StartApp };
inline constexpr std::size_t adNetworkCount = 7;

// The network's key: "admob", "fb", "unityad", "chartboost", "ironsource", "applovin"; StartApp,
// which has no key, is named "startapp" in traces.
std::string_view adNetworkKey(AdNetwork network);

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
};

// A mediated banner. Whether it has loaded is the controller's banner property, not asked here.
class BannerAdapter {
public:
    virtual ~BannerAdapter() = default;
    // The banner is meant to be on screen (AdMob is_admobban_show, Audience Network
    // is_fb_bannershow, AppLovin bannershow). Unity Ads: never consulted.
    virtual bool bannerShowing() const = 0;
    // Not called for AppLovin, whose banner loads when it is shown.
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
