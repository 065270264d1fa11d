/*
 * Sets up the gameplay scene's ad state in start: the handler, time scale and ID family apply on
 * every platform, the banner calls on Android alone.
 */
#include "hosts/gameplay_prefab.h"

#include "engine/application.h"
#include "engine/time.h"
#include "game/screen_ads.h"
#include "hosts/host_ads.h"
#include "hosts/main_menu_prefab.h"

namespace {
constexpr int kPanelIdFamily = 2;
}

void GameplayPrefab::start() {
    // The native-ad test runs when the event fires, not at registration.
    crossbtn_.add([] {
        if (!hosts::nativeAdOnScreen()) game::requestSmartBanner();
    });
    engine::Time::setTimeScale(1.0);
    MainMenuPrefab::mainmenufirst = false;
    hosts::selectAudienceInterstitialFamily(kPanelIdFamily);
    if (engine::Application::platform() != engine::PlatformKind::Android) return;
    game::hideBigBanner();
    hosts::hideMediatedBannersTwice();
    game::requestSmartBanner();
}

void GameplayPrefab::onDisable() { crossbtn_.remove(); }
