// AdsStartappAdController: the StartApp adapter, the house fall-back of interstitials (full-page
// ads) and rewarded videos; StartApp has no order-list key.
//
// It loads its first full-page ad when it starts. A rewarded video is shown the moment it
// arrives after a request, so is_videoAvailble stays false and mediation always takes its
// request path; a video watched to its end pays through give_Reward. When mediation shows another
// network's video first, the video on its way is not shown when it arrives; since the SDK holds
// only the latest ad, that video replaces the full-page ad, so is_interstAvailable is cleared and a
// new full-page ad requested (an interstitial moment never plays a video). MarquonAds::AD_DisableStartApp
// turns every request and show into nothing. Its four listeners are owned here (the SDK keeps
// them weakly), so no callback outlives it. It lives on the ad manager object, publishes itself in
// `instance` and registers with mediation when it is created.
//
//     if (AdsStartappAdController::instance->is_interstAvailable) ...->show_interestitialad();
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "mediation/adapter_contract.h"
#include "platform/sandbox/startapp.h"

class AdsStartappAdController : public engine::Behaviour,
                                private mediation::InterstitialAdapter,
                                private mediation::RewardedAdapter {
public:
    static AdsStartappAdController* instance;

    bool is_interstAvailable = false;  // a full-page ad was received and has not failed since
    bool is_videoAvailble = false;     // only ever cleared
    bool is_videocomplete = false;     // a rewarded video completed; never cleared

    void awake() override;
    void start() override;
    void onDestroy() override;

    void request_interstad();
    void show_interestitialad();
    void request_rewardvideoad();
    void show_rewardad();

private:
    struct FullPageListener;
    struct RewardedListener;
    struct VideoListener;
    struct DisplayListener;

    bool interstitialReady() const override { return is_interstAvailable; }
    void requestInterstitial() override { request_interstad(); }
    void showInterstitial() override { show_interestitialad(); }
    bool rewardedReady() const override { return is_videoAvailble; }
    void requestRewarded() override { request_rewardvideoad(); }
    void showRewarded() override { show_rewardad(); }
    void withdrawRequest() override { videoWanted_ = false; }

    // A rewarded video was asked for and no other video has been shown since: it is shown when
    // it arrives.
    bool videoWanted_ = false;

    std::shared_ptr<platform::startapp::AdEventListener> fullPage_;
    std::shared_ptr<platform::startapp::AdEventListener> rewarded_;
    std::shared_ptr<platform::startapp::VideoListener> video_;
    std::shared_ptr<platform::startapp::AdDisplayListener> display_;
};
