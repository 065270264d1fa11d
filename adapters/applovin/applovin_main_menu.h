// ApplovinMainMenu: the AppLovin adapter. It starts the SDK and shows its interstitials,
// rewarded interstitials and banner; its readiness is the SDK's (which keeps the preloaded ads),
// and mediation's interstitial request is the SDK's preload.
//
// The SDK reports by event strings to the receiver registered under the active scene's name at
// start-up; this adapter registers a receiver that forwards them to onAppLovinEventReceived while
// it lives. While the banner is on screen (bannershow), "LOADED" and "LOADFAILED" keep the
// controller's is_ApLovinbaner current. AppLovin videos pay nothing: no reward reaches mediation.
// It lives on the ad manager object, publishes itself in `ApplovinMainMenu_ins` when it starts
// and registers with mediation for the three kinds when it is created.
//
//     ApplovinMainMenu::ApplovinMainMenu_ins->ShowBanner();
#pragma once

#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "mediation/adapter_contract.h"
#include "platform/sandbox/applovin.h"

class ApplovinMainMenu : public engine::Behaviour,
                         private mediation::InterstitialAdapter,
                         private mediation::RewardedAdapter,
                         private mediation::BannerAdapter {
public:
    static ApplovinMainMenu* ApplovinMainMenu_ins;

    std::string SDK_KEY;                     // AdIDs.AppLovinId, read when created
    bool IsPreloadingRewardedVideo = false;  // PreloadOrShowRewardedInterstitial is loading one
    bool bannershow = false;                 // the banner is on screen and not hidden since

    ApplovinMainMenu();

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowInterstitial();
    void ShowRewardedInterstitial();
    void LoadRewardedInterstitial();
    void PreloadOrShowRewardedInterstitial();
    void ShowBanner();
    void hideBanner() override;

    void onAppLovinEventReceived(const std::string& event);

private:
    struct Receiver;

    // The adapter contract, for mediation.
    bool interstitialReady() const override { return platform::applovin::AppLovin::hasPreloadedInterstitial(); }
    void requestInterstitial() override { platform::applovin::AppLovin::preloadInterstitial(); }
    void showInterstitial() override { ShowInterstitial(); }
    bool rewardedReady() const override { return platform::applovin::AppLovin::isIncentInterstitialReady(); }
    void requestRewarded() override { LoadRewardedInterstitial(); }
    void showRewarded() override { ShowRewardedInterstitial(); }
    bool bannerShowing() const override { return bannershow; }
    void requestBanner() override {}  // the banner loads when it is shown
    void showBanner() override { ShowBanner(); }

    std::shared_ptr<platform::applovin::EventReceiver> receiver_;
};
