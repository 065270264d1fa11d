// AdsUnityAdsController: the Unity Ads adapter of interstitials (placement "video") and rewarded
// videos (placement "rewardedVideo").
//
// It never asks the SDK to load: once initialised the SDK fetches its placements by itself, and
// the adapter only tests readiness and shows. A show waits in a routine on this object until its
// placement is ready (interstitials test every 0.25 s of game time, rewarded videos every frame)
// and then shows whatever showable content the placement holds. A finished rewarded video pays
// once through give_Reward; a skipped or failed one only writes its line. It lives on the ad
// manager object, publishes itself in `instance` and registers with mediation when it is created,
// and survives scene loads.
//
//     if (AdsUnityAdsController::instance->is_unityrewardvideo_Available()) ...
#pragma once

#include "engine/behaviour.h"
#include "engine/routine.h"
#include "mediation/adapter_contract.h"
#include "platform/sandbox/unity_ads.h"

class AdsUnityAdsController : public engine::Behaviour,
                              private mediation::InterstitialAdapter,
                              private mediation::RewardedAdapter {
public:
    static AdsUnityAdsController* instance;

    void awake() override;
    void start() override;
    void onDestroy() override;

    bool is_unityadready() const;
    bool is_unityrewardvideo_Available() const;
    // Starts the interstitial routine.
    void show_interestAd();
    // Starts WaitForAd.
    void ShowRewardedAd();
    // The rewarded routine: shows "rewardedVideo" on the first frame it is ready.
    engine::Routine WaitForAd();

    void HandleInterstitialResult(platform::unityads::ShowResult result);
    void HandleRewardResult(platform::unityads::ShowResult result);

private:
    engine::Routine showInterstitialWhenReady();

    bool interstitialReady() const override { return is_unityadready(); }
    void requestInterstitial() override {}  // fetches by itself; mediation never asks
    void showInterstitial() override { show_interestAd(); }
    bool rewardedReady() const override { return is_unityrewardvideo_Available(); }
    void requestRewarded() override {}  // likewise
    void showRewarded() override { startRoutine(WaitForAd()); }
};
