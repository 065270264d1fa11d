/*
 * Passes mediation's requests for interstitials and rewarded videos to the Chartboost SDK and pays
 * for completed videos. No readiness flag is kept here: each cache, show and availability call
 * asks the SDK what it holds at the default location. The SDK is started in awake, before start
 * turns on automatic caching, subscribes to completed videos and asks for the first ads.
 */
#include "adapters/chartboost/ads_chartboost_controller.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "mediation/ads_main_manager_controller.h"
#include "platform/sandbox/chartboost.h"
#include "sdk/ad_ids.h"

using platform::chartboost::CBLocation;
using platform::chartboost::Chartboost;

AdsChartboostController* AdsChartboostController::instance = nullptr;

namespace {

const bool registered = engine::ProcessState::add([] { AdsChartboostController::instance = nullptr; });

}  // namespace

void AdsChartboostController::awake() {
    instance = this;
    engine::keepAcrossScenes(&object());
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::Chartboost, this);
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::Chartboost, this);
    Chartboost::startWithAppId(AdIDs::ChartAppID, AdIDs::ChartSignID);
}

void AdsChartboostController::start() {
    Chartboost::setAutoCacheAds(true);
    // The connection goes with this adapter, so the event never reaches it once it has gone.
    completed_ = Chartboost::didCompleteRewardedVideo().connect([](const CBLocation&, int) {
        if (AdsMainManagerController::instance) AdsMainManagerController::instance->give_Reward();
    });
    cacherewardedvideo();
    casheinstertital();
}

void AdsChartboostController::onDisable() { completed_.disconnect(); }

void AdsChartboostController::onDestroy() {
    // One adapter serves both kinds of ad, so both registrations are withdrawn together, and only
    // while this object is still the published one.
    if (instance != this) return;
    instance = nullptr;
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::Chartboost, nullptr);
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::Chartboost, nullptr);
}

void AdsChartboostController::cacherewardedvideo() {
    // Nothing is requested while a video is already held, so repeated calls from mediation cost no
    // extra request.
    if (!Chartboost::hasRewardedVideo(CBLocation::Default)) Chartboost::cacheRewardedVideo(CBLocation::Default);
}

void AdsChartboostController::casheinstertital() {
    engine::Log::write(" cache chartboost Called");
    if (Chartboost::hasInterstitial(CBLocation::Default)) {
        engine::Log::write(" NO CACHE");
        return;
    }
    engine::Log::write(" cache chartboost CBLocation Default");
    Chartboost::cacheInterstitial(CBLocation::Default);
}

void AdsChartboostController::showinstertitial() {
    engine::Log::write("show chartboost interestitial");
    // Without a cached ad the call does nothing and the caller is not told;
    // is_Chartboost_interestAvailable answers that beforehand.
    if (Chartboost::hasInterstitial(CBLocation::Default)) Chartboost::showInterstitial(CBLocation::Default);
}

void AdsChartboostController::showrewardedvideo() {
    if (Chartboost::hasRewardedVideo(CBLocation::Default)) Chartboost::showRewardedVideo(CBLocation::Default);
}

// Mediation's interstitialReady comes here as well, so its answer changes as soon as the SDK's
// cache does.
bool AdsChartboostController::is_Chartboost_interestAvailable() const {
    return Chartboost::hasInterstitial(CBLocation::Default);
}

bool AdsChartboostController::is_Chartboost_VideoAvailable() const {
    return Chartboost::hasRewardedVideo(CBLocation::Default);
}
