// Rewarded-video mediation of AdsMainManagerController: the ordered walk of order list 4, the
// fixed-priority cascades, the preload chain after a reward, and the reward itself.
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

const char* trueFalse(bool value) { return value ? "True" : "False"; }

// A StartApp video shows the moment it arrives: one asked for earlier (by this call's cascade, or
// by an earlier call) must not follow the video shown now.
void showRewardedVideo(AdNetwork network) {
    // The withdrawal precedes the show. StartApp is spared when it is the network to show, or its
    // own video would be withdrawn.
    if (network != AdNetwork::StartApp) calls::withdrawRewarded(AdNetwork::StartApp);
    calls::showRewarded(network);
}

}  // namespace

// Unity Ads and ironSource fetch by themselves: for them the load request is no call at all.
bool AdsMainManagerController::rewardedStep(AdNetwork network, std::string_view event) {
    // True means a show was started and ends a cascade; false means this network was asked to load
    // instead. A cascade that stops at its third network has therefore already sent the first two
    // a load request.
    if (calls::rewardedReady(network)) {
        reportAdEvent(event);
        showRewardedVideo(network);
        return true;
    }
    calls::requestRewarded(network);
    return false;
}

// The flag picks the method: when VideoAd_RoundRobin is false the configured order list is walked,
// when true the fixed cascade below runs from its top on each call.
void AdsMainManagerController::loadReward_VideoAd() {
    mediation::announceAsked("loadReward_VideoAd");
    reportAdEvent("First RewardVideo Call");
    if (!MarquonAds::VideoAd_RoundRobin) {
        // The built-in video is the fall-back only for a walk that returned false.
        if (!walkOrderList(kRewardVideoList, &AdsMainManagerController::show_VideoNetworks)) Load_BuiltinVideo();
        return;
    }
    // The cascade keeps no position between calls and has no house fall-back.
    if (rewardedStep(AdNetwork::AudienceNetwork, "RewardVideo Facebook")) return;
    if (rewardedStep(AdNetwork::UnityAds, "RewardVideo Unity")) return;
    if (rewardedStep(AdNetwork::AdMob, "RewardVideo Admob")) return;
    if (rewardedStep(AdNetwork::Chartboost, "RewardVideo Chartboost")) return;
    if (rewardedStep(AdNetwork::StartApp, "RewardVideo StartApp")) return;
    if (rewardedStep(AdNetwork::IronSource, "RewardVideo ironsource")) return;
    // The result is dropped because no network follows; if none was ready, the call ends with the
    // load requests made.
    rewardedStep(AdNetwork::AppLovin, "RewardVideo Applovin");
}

// Unlike the cascade in loadReward_VideoAd, this one ignores VideoAd_RoundRobin, tries StartApp
// before AdMob and leaves Chartboost out.
void AdsMainManagerController::Load_RewardedVideoAd() {
    removeall_rewardevent();
    reportAdEvent("First RewardVideo Call");
    if (rewardedStep(AdNetwork::AudienceNetwork, "RewardVideo Facebook")) return;
    if (rewardedStep(AdNetwork::UnityAds, "RewardVideo Unity")) return;
    if (rewardedStep(AdNetwork::StartApp, "RewardVideo StartApp")) return;
    if (rewardedStep(AdNetwork::AdMob, "RewardVideo Admob")) return;
    if (rewardedStep(AdNetwork::IronSource, "RewardVideo ironsource")) return;
    rewardedStep(AdNetwork::AppLovin, "RewardVideo Applovin");
}

// Preloads without showing. Readiness is read up front for the status line, then the chain stops
// at the first network that already has a video. With fb false and unity true, AudienceNetwork
// alone is asked to load; with nothing ready, AudienceNetwork, AdMob and AppLovin are.
void AdsMainManagerController::Request_RewardedVideoAd() {
    const bool fb = calls::rewardedReady(AdNetwork::AudienceNetwork);
    const bool unity = calls::rewardedReady(AdNetwork::UnityAds);
    const bool admob = calls::rewardedReady(AdNetwork::AdMob);
    const bool ironSource = calls::rewardedReady(AdNetwork::IronSource);
    std::string status = "fb-";
    status.append(trueFalse(fb)).append("Un-").append(trueFalse(unity));
    status.append("St-").append(trueFalse(calls::rewardedReady(AdNetwork::StartApp)));
    status.append("Ad-").append(trueFalse(admob)).append("Mp-irs").append(trueFalse(ironSource));
    engine::Log::write(status);

    // Chartboost and StartApp are not asked here.
    if (fb) return;
    calls::requestRewarded(AdNetwork::AudienceNetwork);
    // Unity Ads, like ironSource further down, can only end the chain: it fetches by itself and
    // needs no request.
    if (unity) return;
    if (admob) return;
    calls::requestRewarded(AdNetwork::AdMob);
    if (ironSource) return;
    if (calls::rewardedReady(AdNetwork::AppLovin)) return;
    calls::requestRewarded(AdNetwork::AppLovin);
}

// Readiness is not checked, since a StartApp request leads to a show by itself. The event is
// reported after the disable test, so a disabled StartApp leaves no trace in the events.
void AdsMainManagerController::Load_BuiltinVideo() {
    if (MarquonAds::AD_DisableStartApp) return;
    reportAdEvent("RewardVideo StartApp");
    calls::requestRewarded(AdNetwork::StartApp);
}

// Raises the reward first and starts the preload after it, so the next video is requested once the
// current one has paid out.
void AdsMainManagerController::give_Reward() {
    engine::Log::write("Manager Controller Give Reward.");
    reportAdEvent("Video Reward");
    // The event is raised only with at least one handler attached; the preload below happens
    // either way.
    if (videocomplete.count() > 0) videocomplete.raise();
    Request_RewardedVideoAd();
}

// Looks the key up in the network table and calls the member function stored there. An unknown key
// or a network without a rewarded entry gives false, the same answer as a network that is not
// ready.
bool AdsMainManagerController::show_VideoNetworks(const std::string& adnetwork_Name) {
    const mediation::MediatedNetwork* network = mediation::mediatedNetworkByKey(adnetwork_Name);
    return network && network->rewarded && (this->*network->rewarded)();
}

bool AdsMainManagerController::show_netowrk_video_Admob() {
    return rewardedStep(AdNetwork::AdMob, "RewardVideo Admob");
}

bool AdsMainManagerController::show_netowrk_video_FB() {
    return rewardedStep(AdNetwork::AudienceNetwork, "RewardVideo Facebook");
}

bool AdsMainManagerController::show_netowrk_video_UnityAd() {
    return rewardedStep(AdNetwork::UnityAds, "RewardVideo Unity");
}

bool AdsMainManagerController::show_netowrk_video_Chartboost() {
    // The event text differs from the "RewardVideo Chartboost" of the fixed cascade, so the two
    // paths can be told apart in the reports.
    return rewardedStep(AdNetwork::Chartboost, "ADShow Chartboost");
}

// Written out instead of using rewardedStep so that each outcome is logged; no load is requested
// when nothing is available.
bool AdsMainManagerController::show_netowrk_video_IronSource() {
    engine::Log::write("show_netowrk_video_IronSource");
    if (calls::rewardedReady(AdNetwork::IronSource)) {
        engine::Log::write("isRewardedVideoAvailable");
        reportAdEvent("RewardVideo ironsource");
        showRewardedVideo(AdNetwork::IronSource);
        return true;
    }
    engine::Log::write("NotAvailable");
    return false;
}

bool AdsMainManagerController::show_netowrk_video_Applovin() {
    return rewardedStep(AdNetwork::AppLovin, "RewardVideo Applovin");
}
