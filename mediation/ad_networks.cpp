/*
 * Holds the constant table that ties each network to controller operations, debug lines and
 * adapter operation names, together with the lookups over it. A row's position equals its
 * enumerator's value, so finding a row by network is plain indexing. A key is first resolved to a
 * network by the platform table and then indexed the same way.
 */
#include "mediation/ad_networks.h"

#include <array>

#include "mediation/ads_main_manager_controller.h"

namespace mediation {

namespace {

using C = AdsMainManagerController;

// Rows are filled by position: the network, its interstitial, rewarded and banner operations, the
// two debug lines, the native flag, then the eight names in the order of OperationNames. Swapping
// two pointers or two strings still compiles, so check the order by hand. A null pointer hides the
// key from that dispatcher, while an empty name stops the adapter call. Chartboost, for example,
// has nullptr for banners and four empty banner names.
constexpr std::array<MediatedNetwork, platform::adNetworkCount> kMediated = {{
    {AdNetwork::AdMob,
     &C::show_netowrkAdmob,
     &C::show_netowrk_video_Admob,
     &C::show_netowrk_banner_Admob,
     "",
     "show admob network",
     true,
     {"Request_AdmobInterestitial", "show_interestitial", "request_rewardvideo", "showrewardvideo",
      "request_normal_banner", "show_normal_banner", "hide_normal_banner", "hidebanner"}},
    {AdNetwork::AudienceNetwork,
     &C::show_netowrkFB,
     &C::show_netowrk_video_FB,
     &C::show_netowrk_banner_FB,
     "",
     "",
     true,
     {"loadinterstitial", "ShowInterstitial", "loadrewardedvideo", "ShowRewardedVideo", "loadbanner", "showBanner",
      "DestroyBanner", "loadbanner"}},
    // Fetches by itself; its banner is reached by no key and never hidden by mediation.
    {AdNetwork::UnityAds,
     &C::show_netowrkUnityAd,
     &C::show_netowrk_video_UnityAd,
     nullptr,
     "",
     "",
     false,
     {"", "show_interestAd", "", "WaitForAd", "LoadBanner", "ShowUnityBanner", "", ""}},
    {AdNetwork::Chartboost,
     &C::show_netowrkChartboostAd,
     &C::show_netowrk_video_Chartboost,
     nullptr,
     "Showing chartboost",
     "",
     false,
     {"casheinstertital", "showinstertitial", "cacherewardedvideo", "showrewardedvideo", "", "", "", ""}},
    // The house fall-back: no key.
    {AdNetwork::StartApp,
     nullptr,
     nullptr,
     nullptr,
     "",
     "",
     false,
     {"request_interstad", "show_interestitialad", "request_rewardvideoad", "show_rewardad", "", "", "", ""}},
    // Its SDK, asked directly; rewarded videos fetch by themselves.
    {AdNetwork::IronSource,
     &C::show_netowrkIronSource,
     &C::show_netowrk_video_IronSource,
     nullptr,
     "",
     "",
     false,
     {"loadInterstitial", "showInterstitial", "", "showRewardedVideo", "", "", "", ""}},
    // Its SDK for readiness and the interstitial preload, ApplovinMainMenu for the rest.
    {AdNetwork::AppLovin,
     &C::show_netowrkApplovin,
     &C::show_netowrk_video_Applovin,
     &C::show_netowrk_banner_ApLovin,
     "",
     "",
     false,
     {"preloadInterstitial", "ShowInterstitial", "LoadRewardedInterstitial", "ShowRewardedInterstitial", "",
      "ShowBanner", "hideBanner", ""}},
}};

// mediatedNetwork relies on this order. A forgotten row would otherwise be filled with zero values
// without an error, and a misplaced one would give a network another's operations.
static_assert(platform::oneRowPerNetwork(kMediated), "one row per AdNetwork, in the enumeration's order");

}  // namespace

// There is no range check, so the argument must be a real enumerator. The reference stays valid
// for the whole run because the table is static.
const MediatedNetwork& mediatedNetwork(AdNetwork network) { return kMediated[static_cast<std::size_t>(network)]; }

// For example, "fb" resolves to AudienceNetwork and so to the row with show_netowrkFB.
const MediatedNetwork* mediatedNetworkByKey(std::string_view key) {
    const platform::AdNetworkInfo* info = platform::adNetworkByKey(key);
    return info ? &mediatedNetwork(info->network) : nullptr;
}

std::string_view traceName(AdNetwork network) {
    const platform::AdNetworkInfo& info = platform::adNetworkInfo(network);
    // An empty key would leave trace lines with nothing before the dot, so the settings name
    // stands in for it.
    return info.key.empty() ? info.settingsName : info.key;
}

}  // namespace mediation
