// Interstitial mediation of AdsMainManagerController: the three placements, the ordered walk of
// their order lists, the round robin over the two rings, and the house fall-back rotation.
#include <array>

#include "engine/log.h"
#include "engine/scene.h"
#include "mediation/ad_networks.h"
#include "mediation/adapter_calls.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/asked.h"
#include "mediation/house_ad_sources.h"
#include "mediation/house_screen_hold.h"
#include "sdk/ad_event.h"
#include "sdk/marquon_ads.h"

using mediation::AdNetwork;
using sdk::reportAdEvent;
namespace calls = mediation::calls;

namespace {

// One slot of a round-robin ring: a network with the ad event of its show, or the empty slot.
struct RingSlot {
    bool empty;
    AdNetwork network;
    std::string_view event;
};

using Ring = std::array<RingSlot, 6>;

// The rings are fixed: the order lists of the configuration steer only the ordered walk.
constexpr Ring kSelectionRing = {{{false, AdNetwork::AudienceNetwork, "ADShow Facebook"},
                                  {false, AdNetwork::UnityAds, "ADShow UnityAD"},
                                  {false, AdNetwork::AdMob, "ADShow Admob"},
                                  {false, AdNetwork::Chartboost, "Chartboost Ad show"},
                                  {false, AdNetwork::IronSource, "ironSource Ad show"},
                                  {false, AdNetwork::AppLovin, "aplovin Ad show"}}};
constexpr Ring kExitRing = {{{false, AdNetwork::AudienceNetwork, "ADShow Facebook"},
                             {true, AdNetwork::AudienceNetwork, ""},
                             {false, AdNetwork::UnityAds, "ADShow UnityAD"},
                             {false, AdNetwork::Chartboost, "Chartboost Ad show"},
                             {false, AdNetwork::IronSource, "ironSource Ad show"},
                             {false, AdNetwork::AppLovin, "aplovin Ad show"}}};

constexpr int kOrderedPasses = 3;

// One network's interstitial step: show when ready, else ask for a load. Some networks' steps
// write a debug line of their own on either branch (empty: none).
bool interstitialStep(AdNetwork network, std::string_view event, std::string_view readyLine = {},
                      std::string_view loadLine = {}) {
    if (calls::interstitialReady(network)) {
        if (!readyLine.empty()) engine::Log::write(readyLine);
        reportAdEvent(event);
        calls::showInterstitial(network);
        return true;
    }
    if (!loadLine.empty()) engine::Log::write(loadLine);
    calls::requestInterstitial(network);
    return false;
}

}  // namespace

void AdsMainManagerController::Load_Instertitial_Selection_Ad() {
    mediation::announceAsked("Load_Instertitial_Selection_Ad");
    runInterstitialPlacement(kSelectionList, false);
}

void AdsMainManagerController::Load_Instertitial_GP_Ad() {
    mediation::announceAsked("Load_Instertitial_GP_Ad");
    runInterstitialPlacement(kGpList, false);
}

void AdsMainManagerController::Load_Instertitial() {
    mediation::announceAsked("Load_Instertitial");
    runInterstitialPlacement(kExitList, true);
}

void AdsMainManagerController::runInterstitialPlacement(int list, bool exitRing) {
    // After a full sweep of the ring the operation starts again from its beginning, reading the
    // mode again; a sweep ends the call only by a show or by giving up.
    while (true) {
        if (!MarquonAds::Ad_RoundRobin) {
            orderedInterstitialWalk(list);
            return;
        }
        if (roundRobinSweep(exitRing)) return;
    }
}

void AdsMainManagerController::orderedInterstitialWalk(int list) {
    for (int pass = 0; pass < kOrderedPasses; ++pass)
        if (walkOrderList(list, &AdsMainManagerController::show_ADnetworks)) return;
    Load_BuitinInstertitial_real();
}

bool AdsMainManagerController::roundRobinSweep(bool exitRing) {
    const Ring& ring = exitRing ? kExitRing : kSelectionRing;
    for (int k = 0; k < int(ring.size()); ++k) {
        if (count_Network % total_AdNetwork != k) continue;
        if (handleRoundRobinSlot(ring[k].empty ? nullptr : &ring[k].network, ring[k].event)) return true;
        // The exit ring consumes one more slot after its last one, so its next sweep begins at
        // the empty slot.
        if (exitRing && k == int(ring.size()) - 1) {
            ++count_Network;
            ++max_attempt;
            if (roundRobinGaveUp()) return true;
        }
    }
    return false;
}

bool AdsMainManagerController::handleRoundRobinSlot(const AdNetwork* network, std::string_view event) {
    ++count_Network;
    if (network && interstitialStep(*network, event)) {
        // A Unity Ads show leaves the failed-slot count to carry over into the next call.
        if (*network != AdNetwork::UnityAds) max_attempt = 0;
        return true;
    }
    ++max_attempt;
    return roundRobinGaveUp();
}

bool AdsMainManagerController::roundRobinGaveUp() {
    if (max_attempt < total_attempt) return false;
    max_attempt = 0;
    Load_BuitinInstertitial_real();
    return true;
}

bool AdsMainManagerController::show_ADnetworks(const std::string& adnetwork_Name) {
    const mediation::MediatedNetwork* network = mediation::mediatedNetworkByKey(adnetwork_Name);
    if (!network || !network->interstitial) return false;
    if (!network->interstitialDispatchLine.empty()) engine::Log::write(network->interstitialDispatchLine);
    return (this->*network->interstitial)();
}

bool AdsMainManagerController::show_netowrkAdmob() {
    engine::Log::write("Admob Func Called . . . . .");
    return interstitialStep(AdNetwork::AdMob, "ADShow Admob");
}

bool AdsMainManagerController::show_netowrkFB() {
    engine::Log::write("facebook Func Called . . . . .");
    return interstitialStep(AdNetwork::AudienceNetwork, "ADShow Facebook");
}

bool AdsMainManagerController::show_netowrkUnityAd() {
    engine::Log::write("unity Func Called . . . . .");
    // Unity Ads fetches by itself: it is only tested.
    return interstitialStep(AdNetwork::UnityAds, "ADShow UnityAD");
}

bool AdsMainManagerController::show_netowrkChartboostAd() {
    engine::Log::write("In Showing chartboost Fun");
    return interstitialStep(AdNetwork::Chartboost, "ADShow Chartboost", " Available chartboost", " cache chartboost");
}

bool AdsMainManagerController::show_netowrkIronSource() {
    engine::Log::write("show_netowrkIronSource");
    return interstitialStep(AdNetwork::IronSource, "ADShow ironsource", "IronSource sInterstitialReady",
                            "IronSource loadInterstitial");
}

bool AdsMainManagerController::show_netowrkApplovin() {
    engine::Log::write("applovin Func Called . . . . .");
    return interstitialStep(AdNetwork::AppLovin, "ADShow Aplovin");
}

void AdsMainManagerController::Load_BuitinInstertitial_real() {
    // Enters at the source lastattempt names and moves on through the later ones; one call tries
    // at most lasttotalattempt sources (two laps). The give-up test compares with >= so that a
    // counter set beyond the threshold (only a tool can do that) still ends the call.
    auto gaveUp = [this] {
        if (countlastattempt < lasttotalattempt) return false;
        countlastattempt = 0;
        return true;
    };
    // A house screen opens on top of the scene, with no banner over it, and holds the game.
    auto openHouseScreen = [this](int scene) {
        hide_Banner();
        mediation::HouseScreenHold::hold();
        engine::SceneManager::load(scene, engine::LoadMode::Additive);
        countlastattempt = 0;
    };
    while (true) {
        engine::Log::write("static fullscreen AD");
        reportAdEvent("ADShow Not AT ALL");
        if (lastattempt == 0) {
            lastattempt = 1;
            ++countlastattempt;
            if (MarquonAds::AD_DisableStartApp) return;
            if (calls::interstitialReady(AdNetwork::StartApp)) {
                reportAdEvent("ADShow StartApp");
                calls::showInterstitial(AdNetwork::StartApp);
                countlastattempt = 0;
                return;
            }
            calls::requestInterstitial(AdNetwork::StartApp);
            if (gaveUp()) return;
        }
        if (lastattempt == 1) {
            lastattempt = 2;
            ++countlastattempt;
            const mediation::GifHouseAds* gifs = mediation::HouseAdSources::gif.get();
            if (!MarquonAds::arlistgif.empty() && gifs && gifs->hasDecodedGif()) {
                reportAdEvent("ADShow Gif");
                openHouseScreen(mediation::kGifHouseAdScene);
                return;
            }
            if (gaveUp()) return;
        }
        if (lastattempt == 2) {
            lastattempt = 3;
            ++countlastattempt;
            const mediation::FullScreenHouseAd* picture = mediation::HouseAdSources::fullScreen.get();
            if (!MarquonAds::arlistfullinster.empty() && picture && picture->isFirstAvailable()) {
                // The picture screen reports "ADShow fullscreen" once its picture is on screen.
                openHouseScreen(mediation::kFullScreenHouseAdScene);
                return;
            }
            if (gaveUp()) return;
        }
        if (lastattempt >= 3) {
            lastattempt = 0;
            if (gaveUp()) return;
            continue;
        }
        // A negative source number names no source (only a tool can set one): nothing to try.
        return;
    }
}
