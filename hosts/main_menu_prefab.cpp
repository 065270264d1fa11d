/*
 * Resets the ad state when the menu starts, then requests the menu banner, preceded by an
 * interstitial on later openings. The static mainmenufirst carries that distinction between
 * scenes: the gameplay and level loading hosts clear it too, and the process-state handler sets it
 * back to true.
 */
#include "hosts/main_menu_prefab.h"

#include "adapters/admob/ads_manager_main_menu.h"
#include "adapters/native/native_ad_test.h"
#include "boot/fullinster_image_controller.h"
#include "engine/process_state.h"
#include "engine/time.h"
#include "game/screen_ads.h"
#include "hosts/host_ads.h"
#include "mediation/ad_calling.h"

bool MainMenuPrefab::mainmenufirst = true;

namespace {
const bool registered = engine::ProcessState::add([] { MainMenuPrefab::mainmenufirst = true; });

constexpr int kDefaultIdFamily = 0;
}  // namespace

void MainMenuPrefab::start() {
    NativeAdTest::native_Start = true;
    FullInster_ImageController::isLoadingScene = false;
    game::hideBigBanner();
    hosts::hideMediatedBannersTwice();
    crossbtn_.add([] {
        if (!hosts::nativeAdOnScreen()) game::loadMediatedBanner();
    });
    engine::Time::setTimeScale(1.0);
    if (!mainmenufirst) {
        hosts::selectAudienceInterstitialFamily(kDefaultIdFamily);
        hosts::hideSmartBanner();
        AdsManagerMainMenu::IsBigBannerShowing = false;
        AdCalling::showAd("selection");
    }
    game::loadMediatedBanner();
    // Has to follow the test above: cleared earlier, it would make even the run's first menu ask
    // for the interstitial.
    mainmenufirst = false;
}

void MainMenuPrefab::onDisable() { crossbtn_.remove(); }
