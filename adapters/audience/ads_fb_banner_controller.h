// AdsFB_BannerController: the Audience Network banner adapter, a 50-unit-high banner at the top
// or the bottom of the screen (AdsUtils::BannerPos) for banner mediation.
//
// It preloads one banner (AdIDs.FBBannerID, no fall-back IDs, no retry) when it starts and keeps
// the controller's is_facebookbaner current from the SDK's callbacks; is_fb_bannershow says the
// banner is on screen. Hiding through mediation disposes of the view and loads a fresh one. A
// click on the banner also hides the AdMob smart banner (which acts only under AdmobFill). It
// lives on the ad manager object, publishes itself in `instance` and registers with mediation
// when it is created, and survives scene loads.
//
//     AdsFB_BannerController::instance->showBanner();
#pragma once

#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "mediation/adapter_contract.h"
#include "platform/sandbox/audience_network.h"

class AdsFB_BannerController : public engine::Behaviour, private mediation::BannerAdapter {
public:
    static AdsFB_BannerController* instance;

    // Height of the banner in the SDK's display units.
    static constexpr double kBannerHeight = 50.0;

    bool is_fb_bannershow = false;  // on screen and not hidden since
    // The view of the latest request. A new request replaces the reference without disposing of
    // the previous view (kept here until the adapter goes); hiding disposes of it.
    platform::audience::AdView* adView = nullptr;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void LoadBanner();
    // LoadBanner unless the banner has loaded.
    void loadbanner();
    // Puts the loaded banner on screen (also the show of the adapter contract).
    void showBanner() override;
    void DestroyBanner();

private:
    bool bannerShowing() const override { return is_fb_bannershow; }
    void requestBanner() override { loadbanner(); }
    void hideBanner() override {
        DestroyBanner();
        loadbanner();
    }

    std::vector<std::unique_ptr<platform::audience::AdView>> made_;
};
