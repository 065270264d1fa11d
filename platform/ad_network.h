// AdNetwork: the ad networks the game reaches, each described once.
//
// One row per network: its key in the configuration's order lists (compared exactly, case-
// sensitive, no trimming; StartApp has none: it is reached only as a house fall-back), its name in
// the sandbox settings, the call record and traces, and the name a player sees on its ads. Every
// list of networks in the program (the sandbox settings, mediation's dispatchers, the config
// tool's lint and simulation) reads this table; mediation adds what it does with each network in
// mediation/ad_networks.h, keyed by the same enumeration.
//
//     for (const platform::AdNetworkInfo& n : platform::kAdNetworks) use(n.key, n.settingsName);
//     platform::adNetworkInfo(platform::AdNetwork::AudienceNetwork).settingsName;   // "audience"
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace platform {

// AppLovin is the last enumerator: the table below is checked against it.
enum class AdNetwork { AdMob, AudienceNetwork, UnityAds, Chartboost, StartApp, IronSource, AppLovin };

struct AdNetworkInfo {
    AdNetwork network;
    std::string_view key;           // order-list key; empty: none
    std::string_view settingsName;  // sandbox settings, call record, traces
    std::string_view displayName;   // shown on the network's ads
};

inline constexpr std::array<AdNetworkInfo, 7> kAdNetworks = {{
    {AdNetwork::AdMob, "admob", "admob", "AdMob"},
    {AdNetwork::AudienceNetwork, "fb", "audience", "Audience Network"},
    {AdNetwork::UnityAds, "unityad", "unityads", "Unity Ads"},
    {AdNetwork::Chartboost, "chartboost", "chartboost", "Chartboost"},
    {AdNetwork::StartApp, "", "startapp", "StartApp"},
    {AdNetwork::IronSource, "ironsource", "ironsource", "ironSource"},
    {AdNetwork::AppLovin, "applovin", "applovin", "AppLovin"},
}};
inline constexpr std::size_t adNetworkCount = kAdNetworks.size();

namespace detail {
consteval bool rowsFollowTheEnumeration() {
    for (std::size_t i = 0; i < adNetworkCount; ++i)
        if (static_cast<std::size_t>(kAdNetworks[i].network) != i) return false;
    return static_cast<std::size_t>(AdNetwork::AppLovin) + 1 == adNetworkCount;
}
}  // namespace detail
static_assert(detail::rowsFollowTheEnumeration(), "one row per AdNetwork, in the enumeration's order");

constexpr const AdNetworkInfo& adNetworkInfo(AdNetwork network) {
    return kAdNetworks[static_cast<std::size_t>(network)];
}

// The network whose order-list key is exactly `key`; null for any other text.
constexpr const AdNetworkInfo* adNetworkByKey(std::string_view key) {
    if (key.empty()) return nullptr;
    for (const AdNetworkInfo& n : kAdNetworks)
        if (n.key == key) return &n;
    return nullptr;
}

}  // namespace platform
