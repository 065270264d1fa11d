// AdsManagerMainMenu: the AdMob adapter, owner of every AdMob SDK object of the application.
//
// Three banner views (the smart banner of gameplay, the normal banner that banner mediation
// drives, the big medium-rectangle banner beside panels), one interstitial, the SDK's shared
// rewarded-video object and a native express view. It lives on the ad manager object, publishes
// itself in `instance` and registers with mediation (interstitial, rewarded, banner, big banner)
// and with the SDK's test panel (sdk::AdmobBannerSeam) when it is created, and survives scene
// loads. When it starts it preloads a rewarded video, an
// interstitial and the normal banner. Readiness flags follow the SDK's handlers, which arrive on
// the main thread; a failed interstitial walks the ad-unit selector chain.
//
// Operations marked (gated) return at once while MarquonAds::AdmobFill is false: AdMob then
// serves nothing and mediation moves on. Ad units come from AdIDs, positions from AdsUtils.
//
//     AdsManagerMainMenu::instance->request_smart_banner();
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "mediation/adapter_contract.h"
#include "platform/sandbox/admob.h"
#include "platform/sandbox/signal.h"
#include "sdk/admob_banner_seam.h"

class AdsManagerMainMenu : public engine::Behaviour,
                           public sdk::AdmobBannerSeam,
                           private mediation::InterstitialAdapter,
                           private mediation::RewardedAdapter,
                           private mediation::BannerAdapter,
                           private mediation::BigBannerAdapter {
public:
    static AdsManagerMainMenu* instance;

    // The SDK objects; at most one of each kind exists (a new request destroys the old one).
    static std::unique_ptr<platform::admob::BannerView> bannerView;      // smart banner
    static std::unique_ptr<platform::admob::BannerView> nml_bannerView;  // normal banner (mediated)
    static std::unique_ptr<platform::admob::BannerView> big_bannerView;  // big banner
    static std::unique_ptr<platform::admob::InterstitialAd> InterstitialView;
    static std::unique_ptr<platform::admob::NativeExpressAdView> nativeExpressAdView;
    // The SDK's shared rewarded-video object; null until the first rewarded request.
    static platform::admob::RewardBasedVideoAd* rewardBasedVideo;
    // The big banner is meant to be on screen; cleared by the scene hosts and native placements.
    static bool IsBigBannerShowing;

    bool checksmartbanner = false;          // the smart banner has loaded
    bool checknormalbanner = false;         // the normal banner has loaded
    bool checkbigbanner = false;            // the big banner has loaded
    bool is_admobban_show = false;          // the normal banner is meant to be visible
    bool check_interestitialAdmob = false;  // an interstitial is loaded and not yet shown
    bool check_VideoAdmob = false;          // a rewarded video is loaded and not yet shown
    // The interstitial ad-unit selector: check1 false: AdmobInter_CustomID; check1 true and
    // check2 false: AdmobInter_HighID; both true: AdmobInterID.
    bool check1 = false;
    bool check2 = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // ---- Interstitial
    void Request_AdmobInterestitial();  // (gated) nothing while one is loaded
    void request_interestitial();       // selectors true, then Request_AdmobInterestitial
    void show_interestitial();          // shows a loaded one and at once loads the next

    // ---- Rewarded video
    void request_rewardvideo();  // (gated) nothing while one is loaded
    void showrewardvideo();      // (gated)
    bool getisrewardvideoavailable() const;

    // ---- Normal banner (banner mediation)
    void request_normal_banner();  // (gated) once loaded, only shows the existing view
    void show_normal_banner();     // (gated)
    void hide_normal_banner();     // (gated)

    // ---- Smart banner (gameplay)
    void request_smart_banner();  // (gated) once loaded, only shows the existing view
    void showsmartbanner();       // (gated)
    void hidebanner() override;   // (gated)

    // ---- Big banner (panels)
    void request_Big_banner();  // (gated) once loaded, only shows the existing view
    void show_Big_banner();     // hides the mediated banners and shows the big banner if loaded
    void hide_Big_banner();

    // ---- Native express (offered; no flow of the game calls them)
    void request_nativead();                                            // (gated) 300 x 250
    void request_nativead_large();                                      // (gated) 320 x 320
    void request_nativead_small(platform::admob::AdPosition position);  // 320 x 150, empty ad unit
    void destroy_nativead();                                            // (gated)

private:
    // The adapter contract, as mediation asks it.
    bool interstitialReady() const override { return check_interestitialAdmob; }
    void requestInterstitial() override;
    void showInterstitial() override { show_interestitial(); }
    bool rewardedReady() const override { return check_VideoAdmob; }
    void requestRewarded() override { request_rewardvideo(); }
    void showRewarded() override { showrewardvideo(); }
    bool bannerShowing() const override { return is_admobban_show; }
    void requestBanner() override { request_normal_banner(); }
    void showBanner() override { show_normal_banner(); }
    void hideBanner() override;
    bool bigBannerExists() const override { return big_bannerView != nullptr; }
    void hideBigBanner() override { hide_Big_banner(); }

    void interstitialFailed();
    void bigBannerFailed(const std::string& message);

    // The handlers attached to the shared rewarded-video object, once per adapter.
    bool rewardedHandlersAttached_ = false;
    platform::sandbox::Connection rewardedLoaded_, rewardedFailed_, rewardedOpening_, rewardedRewarded_;
};
