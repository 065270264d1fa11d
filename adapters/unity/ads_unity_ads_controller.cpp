/*
 * Shows Unity Ads interstitials and rewarded videos for mediation, which sees only readiness tests
 * and show calls. A show call starts a routine and returns; the routine waits for its placement,
 * fetches the content and hands the SDK a callback. That callback goes through a checked reference
 * to one of two result handlers, and only the rewarded one can pay. awake registers the adapter
 * before start initialises the SDK, so until then mediation depends on isReady for its answer.
 */
#include "adapters/unity/ads_unity_ads_controller.h"

#include <memory>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "engine/ref.h"
#include "mediation/ads_main_manager_controller.h"
#include "sdk/ad_ids.h"

using platform::unityads::Monetization;
using platform::unityads::ShowAdPlacementContent;
using platform::unityads::ShowResult;

AdsUnityAdsController* AdsUnityAdsController::instance = nullptr;

namespace {

constexpr const char* kInterstitialPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";
constexpr double kInterstitialPollSeconds = 0.25;  // game time

const bool registered = engine::ProcessState::add([] { AdsUnityAdsController::instance = nullptr; });

// The placement's content when it is a showable ad.
std::shared_ptr<ShowAdPlacementContent> showable(const char* placement) {
    // The cast gives null both when the placement has no content and when its content is of
    // another kind, so callers need a single test.
    return std::dynamic_pointer_cast<ShowAdPlacementContent>(Monetization::getPlacementContent(placement));
}

}  // namespace

void AdsUnityAdsController::awake() {
    instance = this;
    engine::keepAcrossScenes(&object());
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::UnityAds, this);
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::UnityAds, this);
}

void AdsUnityAdsController::start() {
    // On an unsupported platform the SDK is left uninitialised, though the adapter stays
    // registered with mediation.
    if (!Monetization::isSupported()) return;
    engine::Log::write("******************initialize*********************");
    Monetization::initialize(AdIDs::UnityAdID, false);
}

void AdsUnityAdsController::onDestroy() {
    // Only the adapter that is currently published may withdraw the registrations; one replaced by
    // a later awake leaves them alone.
    if (instance != this) return;
    instance = nullptr;
    mediation::AdAdapters::setInterstitial(mediation::AdNetwork::UnityAds, nullptr);
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::UnityAds, nullptr);
}

bool AdsUnityAdsController::is_unityadready() const { return Monetization::isReady(kInterstitialPlacement); }

bool AdsUnityAdsController::is_unityrewardvideo_Available() const { return Monetization::isReady(kRewardedPlacement); }

void AdsUnityAdsController::show_interestAd() {
    engine::Log::write("show unity interestitial");
    startRoutine(showInterstitialWhenReady());
}

void AdsUnityAdsController::ShowRewardedAd() { startRoutine(WaitForAd()); }

// Tests at once and then every quarter second of game time: a placement that becomes ready after
// 0.6 s is seen at about 0.75 s. There is no time limit, so the wait lasts as long as the routine
// runs.
engine::Routine AdsUnityAdsController::showInterstitialWhenReady() {
    while (!Monetization::isReady(kInterstitialPlacement)) co_await engine::WaitSeconds{kInterstitialPollSeconds};
    std::shared_ptr<ShowAdPlacementContent> ad = showable(kInterstitialPlacement);
    // Being ready does not prove that the content is a showable ad. Without one the routine ends
    // quietly and no result handler runs.
    if (!ad) co_return;
    // The SDK is static: the result may arrive after this adapter has gone.
    engine::Ref<AdsUnityAdsController> self(this);
    ad->show([self](ShowResult result) {
        if (self) self->HandleInterstitialResult(result);
    });
}

engine::Routine AdsUnityAdsController::WaitForAd() {
    while (!Monetization::isReady(kRewardedPlacement)) co_await engine::NextFrame{};
    std::shared_ptr<ShowAdPlacementContent> ad = showable(kRewardedPlacement);
    if (!ad) co_return;
    // Captured by value in the callback, so the test is made when the result arrives, not when the
    // show begins.
    engine::Ref<AdsUnityAdsController> self(this);
    ad->show([self](ShowResult result) {
        if (self) self->HandleRewardResult(result);
    });
}

// Pays on Finished alone. Any reward added to the other cases would also pay for a video that was
// skipped or never shown.
void AdsUnityAdsController::HandleRewardResult(ShowResult result) {
    engine::Log::write("HandleRewardResult");
    switch (result) {
        case ShowResult::Failed: engine::Log::write("The unity reward ad failed to be shown."); break;
        case ShowResult::Skipped: engine::Log::write("The unity reward ad was skipped before reaching the end."); break;
        case ShowResult::Finished:
            engine::Log::write("The unity reward ad was successfully shown.");
            if (AdsMainManagerController::instance) AdsMainManagerController::instance->give_Reward();
            break;
    }
}

// Only writes a log line, since an interstitial earns nothing however it ends.
void AdsUnityAdsController::HandleInterstitialResult(ShowResult result) {
    engine::Log::write("HandleInterstitialResult");
    switch (result) {
        case ShowResult::Failed: engine::Log::write("The unity ad failed to be shown."); break;
        case ShowResult::Skipped: engine::Log::write("The unity ad was skipped before reaching the end."); break;
        case ShowResult::Finished: engine::Log::write("The unity ad was successfully shown."); break;
    }
}
