// AdsChartboostController: the Chartboost adapter of interstitials and rewarded videos, at the
// SDK's default location.
//
// It starts the SDK with AdIDs.ChartAppID and ChartSignID when it is created, turns automatic
// caching on and caches one ad of each kind when it starts, and pays a rewarded video watched to
// its end through give_Reward (the location and amount the SDK reports are not used). Readiness
// is whatever the SDK holds. It lives on the ad manager object, publishes itself in `instance`
// and registers with mediation when it is created.
//
//     if (AdsChartboostController::instance->is_Chartboost_VideoAvailable()) ...
#pragma once

#include "engine/behaviour.h"
#include "mediation/adapter_contract.h"
#include "platform/sandbox/signal.h"

class AdsChartboostController : public engine::Behaviour,
                                private mediation::InterstitialAdapter,
                                private mediation::RewardedAdapter {
public:
    static AdsChartboostController* instance;

    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    void casheinstertital();
    void showinstertitial();
    bool is_Chartboost_interestAvailable() const;
    void cacherewardedvideo();
    void showrewardedvideo();
    bool is_Chartboost_VideoAvailable() const;

private:
    bool interstitialReady() const override { return is_Chartboost_interestAvailable(); }
    void requestInterstitial() override { casheinstertital(); }
    void showInterstitial() override { showinstertitial(); }
    bool rewardedReady() const override { return is_Chartboost_VideoAvailable(); }
    void requestRewarded() override { cacherewardedvideo(); }
    void showRewarded() override { showrewardedvideo(); }

    platform::sandbox::Connection completed_;  // the rewarded-video-completed subscription
};
