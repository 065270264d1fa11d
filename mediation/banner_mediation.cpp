// Banner mediation of AdsMainManagerController: one mediated banner on screen when a scene asks
// and none is up, by the banner order list or by the round robin over AdMob, Audience Network
// and AppLovin; and every mediated banner off the screen on hide_Banner.
#include "engine/log.h"
#include "mediation/ad_networks.h"
#include "mediation/adapter_calls.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/asked.h"
#include "sdk/ad_event.h"
#include "sdk/marquon_ads.h"

using mediation::AdNetwork;
using sdk::reportAdEvent;
namespace calls = mediation::calls;

namespace {

// Steps of the banner round robin (ban_attempt).
constexpr int kAdmobStep = 0;
constexpr int kFacebookStep = 1;
constexpr int kApplovinStep = 2;

// One network's banner step: show when its banner has loaded, else ask for a load.
bool bannerStep(bool loaded, AdNetwork network, std::string_view event) {
    if (loaded) {
        reportAdEvent(event);
        calls::showBanner(network);
        return true;
    }
    calls::requestBanner(network);
    return false;
}

}  // namespace

void AdsMainManagerController::Load_Banner_Ad() {
    mediation::announceAsked("Load_Banner_Ad");
    if (calls::bannerShowing(AdNetwork::AppLovin) || calls::bannerShowing(AdNetwork::AdMob) ||
        calls::bannerShowing(AdNetwork::AudienceNetwork))
        return;
    engine::Log::write("No Banner Showing Calling Banner");
    reportAdEvent("First Banner");

    if (!MarquonAds::BannerAd_RoundRobin) {
        if (!walkOrderList(kBannerList, &AdsMainManagerController::show_bannerNetworks)) Load_Buitin_Banner();
        return;
    }

    // A network that shows keeps the round robin on itself (AdMob, Audience Network) or hands it
    // back to AdMob (AppLovin); a lap in which nothing was loaded leaves it at Audience Network.
    if (ban_attempt == kAdmobStep) {
        if (bannerStep(is_admobbaner, AdNetwork::AdMob, "ADShow Banner Admob")) return;
        ban_attempt = kFacebookStep;
    }
    if (ban_attempt == kFacebookStep) {
        if (is_facebookbaner) {
            reportAdEvent("ADShow Banner Facebook");
            calls::showBanner(AdNetwork::AudienceNetwork);
            return;
        }
        ban_attempt = kApplovinStep;
        calls::requestBanner(AdNetwork::AudienceNetwork);
    }
    if (ban_attempt == kApplovinStep) {
        ban_attempt = kAdmobStep;
        if (is_ApLovinbaner) {
            reportAdEvent("ADShow Banner applovin");
            calls::showBanner(AdNetwork::AppLovin);
            return;
        }
        ban_attempt = kFacebookStep;
        Load_Buitin_Banner();
    }
}

void AdsMainManagerController::hide_Banner() {
    mediation::announceAsked("hide_Banner");
    calls::hideBanner(AdNetwork::AdMob);
    if (is_facebookbaner && calls::bannerShowing(AdNetwork::AudienceNetwork))
        calls::hideBanner(AdNetwork::AudienceNetwork);
    calls::hideBanner(AdNetwork::AppLovin);
}

void AdsMainManagerController::Load_Buitin_Banner() {
    if (!MarquonAds::AD_DisableStartApp) reportAdEvent("NotATALL Banner");
}

bool AdsMainManagerController::show_bannerNetworks(const std::string& adnetwork_Name) {
    const mediation::MediatedNetwork* network = mediation::mediatedNetworkByKey(adnetwork_Name);
    if (!network || !network->banner) return false;
    if (!network->bannerDispatchLine.empty()) engine::Log::write(network->bannerDispatchLine);
    return (this->*network->banner)();
}

bool AdsMainManagerController::show_netowrk_banner_Admob() {
    engine::Log::write("admob banner called");
    return bannerStep(is_admobbaner, AdNetwork::AdMob, "ADShow Banner Admob");
}

bool AdsMainManagerController::show_netowrk_banner_FB() {
    engine::Log::write("fb banner called");
    return bannerStep(is_facebookbaner, AdNetwork::AudienceNetwork, "ADShow Banner Facebook");
}

bool AdsMainManagerController::show_netowrk_banner_ApLovin() {
    if (!is_ApLovinbaner) return false;
    reportAdEvent("ADShow Banner Aplovin");
    calls::showBanner(AdNetwork::AppLovin);
    return true;
}

bool AdsMainManagerController::show_netowrk_banner_Unity() {
    engine::Log::write("unity banner");
    return bannerStep(is_unitybanner, AdNetwork::UnityAds, "ADShow Banner unity");
}
