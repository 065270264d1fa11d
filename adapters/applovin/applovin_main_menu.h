// ApplovinMainMenu: the AppLovin adapter. It starts the SDK and shows its interstitials,
// rewarded interstitials and banner; mediation asks the SDK itself whether an ad is ready and to
// preload interstitials.
//
// The SDK reports by event strings to the receiver registered under the active scene's name at
// start-up; this adapter registers a receiver that forwards them to onAppLovinEventReceived while
// it lives. While the banner is on screen (bannershow), "LOADED" and "LOADFAILED" keep the
// controller's is_ApLovinbaner current. AppLovin videos pay nothing: no reward reaches mediation.
// It lives on the ad manager object, publishes itself in `ApplovinMainMenu_ins` when it starts
// and registers with mediation when it is created.
//
//     ApplovinMainMenu::ApplovinMainMenu_ins->ShowBanner();
#pragma once

#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "mediation/adapter_contract.h"
#include "platform/sandbox/applovin.h"

class ApplovinMainMenu : public engine::Behaviour, private mediation::AppLovinAdapter {
public:
    static ApplovinMainMenu* ApplovinMainMenu_ins;

    std::string SDK_KEY;                     // AdIDs.AppLovinId, read when created
    bool IsPreloadingRewardedVideo = false;  // PreloadOrShowRewardedInterstitial is loading one
    bool bannershow = false;                 // the banner is on screen and not hidden since

    ApplovinMainMenu();

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowInterstitial() override;
    void ShowRewardedInterstitial() override;
    void LoadRewardedInterstitial() override;
    void PreloadOrShowRewardedInterstitial();
    void ShowBanner() override;
    void hideBanner() override;

    void onAppLovinEventReceived(const std::string& event);

private:
    struct Receiver;

    bool bannerShowing() const override { return bannershow; }

    std::shared_ptr<platform::applovin::EventReceiver> receiver_;
};
