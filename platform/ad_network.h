// AdNetwork: the ad networks the game reaches, each described once.
//
// One row per network: its key in the configuration's order lists (compared exactly, case-
// sensitive, no trimming; StartApp has none: it is reached only as a house fall-back), its name in
// the sandbox settings, the call record and traces, the name a player sees on its ads and the
// colour of their frame. Every list of networks in the program (the sandbox settings, mediation's
// dispatchers, the config tool's lint and simulation, the window's ad overlays) reads this table;
// mediation adds what it does with each network in mediation/ad_networks.h, keyed by the same
// enumeration. A new network is an enumerator before `Count` and its row here: every other list
// that must name each network is sized by `Count`, so the build names what still lacks it.
//
//     for (const platform::AdNetworkInfo& n : platform::kAdNetworks) use(n.key, n.settingsName);
//     platform::adNetworkInfo(platform::AdNetwork::AudienceNetwork).settingsName;   // "audience"
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

enum class AdNetwork { AdMob, AudienceNetwork, UnityAds, Chartboost, StartApp, IronSource, AppLovin, Count };
inline constexpr std::size_t adNetworkCount = static_cast<std::size_t>(AdNetwork::Count);

struct AdNetworkInfo {
    AdNetwork network;
    std::string_view key;           // order-list key; empty: none
    std::string_view settingsName;  // sandbox settings, call record, traces
    std::string_view displayName;   // shown on the network's ads
    std::uint32_t brandColor;       // 0xRRGGBB: the frame of the network's ads in the window
};

inline constexpr std::array<AdNetworkInfo, adNetworkCount> kAdNetworks = {{
    {AdNetwork::AdMob, "admob", "admob", "AdMob", 0x1a73e8},
    {AdNetwork::AudienceNetwork, "fb", "audience", "Audience Network", 0x4267b2},
    {AdNetwork::UnityAds, "unityad", "unityads", "Unity Ads", 0x222222},
    {AdNetwork::Chartboost, "chartboost", "chartboost", "Chartboost", 0x56aa28},
    {AdNetwork::StartApp, "", "startapp", "StartApp", 0xe86218},
    {AdNetwork::IronSource, "ironsource", "ironsource", "ironSource", 0x14285a},
    {AdNetwork::AppLovin, "applovin", "applovin", "AppLovin", 0x1096c8},
}};

// True when `table` has one row per network, row i for enumerator i. A table sized by
// adNetworkCount that misses a network ends in a value-initialised row, which fails this.
template <typename Row, std::size_t N>
consteval bool oneRowPerNetwork(const std::array<Row, N>& table) {
    if (N != adNetworkCount) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(table[i].network) != i) return false;
    return true;
}
static_assert(oneRowPerNetwork(kAdNetworks), "one row per AdNetwork, in the enumeration's order");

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
