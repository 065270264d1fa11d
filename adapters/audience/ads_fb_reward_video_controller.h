// AdsFB_RewardVideoController: the Audience Network rewarded-video adapter.
//
// It preloads one video when it starts and walks the ID chain FBVideoID_Custom, FBVideoID,
// FBVideoID_All when requests fail (then nothing more until a caller loads again). A video
// watched to its end calls give_Reward on the mediation controller, once per completed callback;
// a closed one pays nothing. Mediation sees only isLoaded. It lives on the ad manager object,
// publishes itself in `instance` and registers with mediation when it is created, and survives
// scene loads. The SDK delivers every callback through this adapter's object.
//
//     AdsFB_RewardVideoController::instance->ShowRewardedVideo();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "mediation/adapter_contract.h"
#include "platform/sandbox/audience_network.h"

class AdsFB_RewardVideoController : public engine::Behaviour, private mediation::RewardedAdapter {
public:
    static AdsFB_RewardVideoController* instance;

    // The SDK object of the latest request. A new request replaces the reference without
    // disposing of the old object, which lives on (kept here) until the adapter goes.
    platform::audience::RewardedVideoAd* rewardedVideoAd = nullptr;
    bool isLoaded = false;
    bool check1 = false;  // the chain step, as for the interstitial adapter
    bool check2 = false;
    std::string interID;  // placement ID of the current request

    void awake() override;
    void start() override;
    void onDestroy() override;

    void LoadRewardedVideo();
    void loadrewardedvideo();
    // Shows the loaded video, or when none is loaded starts a request at the custom ID.
    void ShowRewardedVideo();

private:
    void failed(const std::string& error);

    bool rewardedReady() const override { return isLoaded; }
    void requestRewarded() override { LoadRewardedVideo(); }
    void showRewarded() override { ShowRewardedVideo(); }

    std::vector<std::unique_ptr<platform::audience::RewardedVideoAd>> made_;
};
