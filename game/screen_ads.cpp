/*
 * Forwards three ad requests to singletons of the ad layer, testing the pointer anew on each call,
 * so a screen need not know whether a manager exists.
 */
#include "game/screen_ads.h"

#include "adapters/admob/ads_manager_main_menu.h"
#include "mediation/ad_calling_helper.h"
#include "mediation/ads_main_manager_controller.h"

namespace game {

void hideBigBanner() {
    if (AdCallingHelper::AdCallingHelper_ins) AdCallingHelper::AdCallingHelper_ins->HideBigBanner();
}

void loadMediatedBanner() {
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->Load_Banner_Ad();
}

void requestSmartBanner() {
    if (AdsManagerMainMenu::instance) AdsManagerMainMenu::instance->request_smart_banner();
}

}  // namespace game
