/*
 * Keeps the process-wide register of adapters, one slot per network for each ad kind and a single
 * one for the big banner. Setters overwrite a slot and getters return what it holds, without
 * owning or checking the adapter.
 */
#include "mediation/adapter_contract.h"

#include <array>

#include "engine/process_state.h"

namespace mediation {

namespace {

struct Registry {
    // The empty braces set every slot to null, which means nothing is registered.
    std::array<InterstitialAdapter*, platform::adNetworkCount> interstitials{};
    std::array<RewardedAdapter*, platform::adNetworkCount> rewarded{};
    std::array<BannerAdapter*, platform::adNetworkCount> banners{};
    BigBannerAdapter* bigBanner = nullptr;
};

Registry& registry() {
    // Built on first use, so it is ready even for a caller running during static initialisation.
    static Registry r;
    return r;
}

// Assigning a fresh Registry only forgets the pointers; the adapters themselves are not destroyed.
const bool registered = engine::ProcessState::add([] { registry() = Registry{}; });

// The value is used as an index unchecked, so it must stay below adNetworkCount.
std::size_t slot(AdNetwork network) { return static_cast<std::size_t>(network); }

}  // namespace

void AdAdapters::setInterstitial(AdNetwork network, InterstitialAdapter* adapter) {
    registry().interstitials[slot(network)] = adapter;
}
void AdAdapters::setRewarded(AdNetwork network, RewardedAdapter* adapter) {
    registry().rewarded[slot(network)] = adapter;
}
void AdAdapters::setBanner(AdNetwork network, BannerAdapter* adapter) { registry().banners[slot(network)] = adapter; }
void AdAdapters::setBigBanner(BigBannerAdapter* adapter) { registry().bigBanner = adapter; }

InterstitialAdapter* AdAdapters::interstitial(AdNetwork network) { return registry().interstitials[slot(network)]; }
RewardedAdapter* AdAdapters::rewarded(AdNetwork network) { return registry().rewarded[slot(network)]; }
BannerAdapter* AdAdapters::banner(AdNetwork network) { return registry().banners[slot(network)]; }
BigBannerAdapter* AdAdapters::bigBanner() { return registry().bigBanner; }

}  // namespace mediation
