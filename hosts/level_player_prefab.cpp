/*
 * Prepares the ad state when the level loading screen starts and finishes by requesting its
 * interstitial.
 */
#include "hosts/level_player_prefab.h"

#include "adapters/admob/ads_manager_main_menu.h"
#include "engine/time.h"
#include "game/screen_ads.h"
#include "hosts/host_ads.h"
#include "hosts/main_menu_prefab.h"
#include "mediation/ad_calling.h"

namespace {
constexpr int kDefaultIdFamily = 0;
}

void LevelPlayerPrefab::start() {
    hosts::selectAudienceInterstitialFamily(kDefaultIdFamily);
    crossbtn_.add([] {
        if (!hosts::nativeAdOnScreen()) game::loadMediatedBanner();
    });
    engine::Time::setTimeScale(1.0);
    // Makes the next MainMenuPrefab::start take its reopened-menu branch, which requests the
    // "selection" interstitial.
    MainMenuPrefab::mainmenufirst = false;
    AdsManagerMainMenu::IsBigBannerShowing = false;
    AdCalling::showAd("gp");
}

void LevelPlayerPrefab::onDisable() { crossbtn_.remove(); }
