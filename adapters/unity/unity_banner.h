// UnityBanner: the Unity Ads banner (placement "banner").
//
// Mediation asks it to load (LoadBanner) and to show (ShowUnityBanner); no order-list key reaches
// it. Showing waits in a routine on this object, testing every 0.5 s of game time, until the
// placement is ready, then shows it; the controller's is_unitybanner turns true when the SDK says
// the banner is on screen and false on a load error. It lives on the ad manager object and
// publishes itself in `BannerAds_ins` when it starts.
//
//     UnityBanner::BannerAds_ins->LoadBanner();
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/routine.h"
#include "mediation/adapter_contract.h"

class UnityBanner : public engine::Behaviour, private mediation::BannerAdapter {
public:
    static UnityBanner* BannerAds_ins;

    bool unitybannershow = false;  // asked to show and not hidden since

    void awake() override;
    void start() override;
    void onDestroy() override;

    void LoadBanner();
    void ShowUnityBanner();
    void HideBanner();

    void OnLoad();
    void OnLoadError(const std::string& message);
    void OnBannerShow();
    void OnBannerHide();

private:
    engine::Routine showWhenReady();

    bool bannerShowing() const override { return unitybannershow; }
    void requestBanner() override { LoadBanner(); }
    void showBanner() override { ShowUnityBanner(); }
    void hideBanner() override { HideBanner(); }
};
