/*
 * Requests rewarded videos from the Audience Network, shows the latest one and passes a completed
 * view on as a reward. Each request adds an SDK object to made_, which owns them all, while
 * rewardedVideoAd only points at the newest. The SDK's handlers drive the rest: a fill raises
 * isLoaded, a failure steps through the ID chain, and completion reaches the mediation controller.
 */
#include "adapters/audience/ads_fb_reward_video_controller.h"

#include "adapters/audience/id_chain.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "mediation/ads_main_manager_controller.h"
#include "sdk/ad_ids.h"

AdsFB_RewardVideoController* AdsFB_RewardVideoController::instance = nullptr;

namespace {

const bool registered = engine::ProcessState::add([] { AdsFB_RewardVideoController::instance = nullptr; });

}  // namespace

void AdsFB_RewardVideoController::awake() {
    instance = this;
    engine::keepAcrossScenes(&object());
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::AudienceNetwork, this);
}

void AdsFB_RewardVideoController::start() {
    isLoaded = false;
    check1 = check2 = false;
    loadrewardedvideo();
}

void AdsFB_RewardVideoController::onDestroy() {
    // Every object ever requested is still in made_, so all are disposed of here, and the plain
    // pointer into the list is cleared with them.
    for (auto& ad : made_) ad->dispose();
    made_.clear();
    rewardedVideoAd = nullptr;
    if (instance != this) return;
    instance = nullptr;
    mediation::AdAdapters::setRewarded(mediation::AdNetwork::AudienceNetwork, nullptr);
}

void AdsFB_RewardVideoController::LoadRewardedVideo() {
    check1 = check2 = false;
    loadrewardedvideo();
}

void AdsFB_RewardVideoController::loadrewardedvideo() {
    interID = adapters::IdChain{AdIDs::FBVideoID_Custom, AdIDs::FBVideoID, AdIDs::FBVideoID_All}.at(check1, check2);
    // A failed request gets here from inside its own callback. Adding to the list instead of
    // replacing the object keeps that one alive while its callback runs, and the pointer taken
    // below stays valid when the vector grows, since only the unique_ptrs move.
    made_.push_back(std::make_unique<platform::audience::RewardedVideoAd>(interID));
    rewardedVideoAd = made_.back().get();
    rewardedVideoAd->registerWith(&object());
    rewardedVideoAd->onLoaded = [this] {
        engine::Log::write("RewardedVideo ad loaded.");
        // The chain step is left as it is; LoadRewardedVideo, or a show with nothing loaded, takes
        // it back to the custom ID.
        isLoaded = true;
    };
    rewardedVideoAd->onFailedWithError = [this](const std::string& error) { failed(error); };
    rewardedVideoAd->onLoggedImpression = [] { engine::Log::write("RewardedVideo ad logged impression."); };
    rewardedVideoAd->onClicked = [] { engine::Log::write("RewardedVideo ad clicked."); };
    rewardedVideoAd->onCompleted = [] {
        if (AdsMainManagerController::instance) AdsMainManagerController::instance->give_Reward();
        engine::Log::write("RewardedVideo ad complete");
    };
    rewardedVideoAd->onClosed = [] { engine::Log::write("RewardedVideo ad Close"); };
    rewardedVideoAd->loadAd();
}

void AdsFB_RewardVideoController::failed(const std::string& error) {
    engine::Log::write("RewardedVideo ad failed to load with error: " + error);
    isLoaded = false;
    if (adapters::advanceChain(check1, check2)) loadrewardedvideo();
}

void AdsFB_RewardVideoController::ShowRewardedVideo() {
    // With nothing loaded the call only starts a request. The video is not shown when that request
    // fills; the caller has to ask again.
    if (!isLoaded) {
        check1 = check2 = false;
        loadrewardedvideo();
        return;
    }
    rewardedVideoAd->show();
    // No new request follows a show, so mediation sees no ready video until a caller loads one.
    isLoaded = false;
}
