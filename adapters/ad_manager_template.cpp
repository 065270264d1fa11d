/*
 * Builds the ad manager object from a compile-time table that pairs ad networks with functions
 * adding their adapter components. createAdManager creates the object, places it, adds the
 * mediation controller and then walks the table, so the controller comes first and the adapters
 * follow in row order. The table is checked while compiling: a network listed twice stops the
 * build.
 */
#include "adapters/ad_manager_template.h"

#include <array>

#include "adapters/admob/ads_manager_main_menu.h"
#include "adapters/applovin/applovin_main_menu.h"
#include "adapters/audience/ads_fb_banner_controller.h"
#include "adapters/audience/ads_fb_interstitial_controller.h"
#include "adapters/audience/ads_fb_reward_video_controller.h"
#include "adapters/chartboost/ads_chartboost_controller.h"
#include "adapters/ironsource/iron_source_start.h"
#include "adapters/startapp/ads_startapp_ad_controller.h"
#include "adapters/unity/ads_unity_ads_controller.h"
#include "adapters/unity/unity_banner.h"
#include "mediation/ads_main_manager_controller.h"
#include "platform/ad_network.h"

namespace adapters {

namespace {

// Each network's adapters, as components of the ad manager, in the order they are created.
struct NetworkAdapters {
    platform::AdNetwork network;
    void (*add)(engine::Object& manager);
};

// The comma fold adds the components from left to right, so add<AdsUnityAdsController,
// UnityBanner> creates the controller before the banner.
template <typename... Components>
void add(engine::Object& manager) {
    (manager.addComponent<Components>(), ...);
}

constexpr std::array<NetworkAdapters, platform::adNetworkCount> kNetworkAdapters = {{
    {platform::AdNetwork::AdMob, add<AdsManagerMainMenu>},
    {platform::AdNetwork::UnityAds, add<AdsUnityAdsController, UnityBanner>},
    {platform::AdNetwork::AudienceNetwork,
     add<AdsFBInterstitialController, AdsFB_BannerController, AdsFB_RewardVideoController>},
    {platform::AdNetwork::Chartboost, add<AdsChartboostController>},
    {platform::AdNetwork::StartApp, add<AdsStartappAdController>},
    {platform::AdNetwork::IronSource, add<IronSourceStart>},  // mediation owns its adapter
    {platform::AdNetwork::AppLovin, add<ApplovinMainMenu>},
}};
// Counts the rows of each network: with two AdMob rows, seen holds 2 for AdMob and the result is
// false.
consteval bool eachNetworkOnce() {
    std::array<int, platform::adNetworkCount> seen{};
    for (const NetworkAdapters& row : kNetworkAdapters) ++seen[static_cast<std::size_t>(row.network)];
    for (int count : seen)
        if (count != 1) return false;
    return true;
}
static_assert(eachNetworkOnce(), "one row per AdNetwork");

}  // namespace

engine::Object* createAdManager(engine::Vec3 position) {
    engine::Object* manager = nullptr;
    // manager is captured by reference because it is assigned inside the callback and returned
    // after it.
    engine::buildTogether([&manager, position] {
        manager = engine::createObject(kAdManagerName);
        manager->transform().setPosition(position);
        manager->addComponent<AdsMainManagerController>();
        for (const NetworkAdapters& adapters : kNetworkAdapters) adapters.add(*manager);
    });
    return manager;
}

}  // namespace adapters
