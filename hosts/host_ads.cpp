/*
 * Forwards ad calls from the scene hosts to the mediation and adapter singletons, testing first
 * that the instance exists.
 */
#include "hosts/host_ads.h"

#include "adapters/admob/ads_manager_main_menu.h"
#include "adapters/audience/ads_fb_interstitial_controller.h"
#include "mediation/ads_main_manager_controller.h"

namespace hosts {

void hideMediatedBannersTwice() {
    if (!AdsMainManagerController::instance) return;
    AdsMainManagerController::instance->hide_Banner();
    AdsMainManagerController::instance->hide_Banner();
}

bool nativeAdOnScreen() {
    // Without a controller this is false, so the crossbtn handlers go on to request their banner.
    return AdsMainManagerController::instance && AdsMainManagerController::instance->is_nativebanercheck;
}

void selectAudienceInterstitialFamily(int family) {
    // With no adapter instance the choice is dropped, not kept for later.
    if (AdsFBInterstitialController::instance) AdsFBInterstitialController::instance->fb_idSelector = family;
}

void hideSmartBanner() {
    if (AdsManagerMainMenu::instance) AdsManagerMainMenu::instance->hidebanner();
}

}  // namespace hosts
