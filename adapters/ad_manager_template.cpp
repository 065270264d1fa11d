/*
 * Builds the ad manager object in one go: it names and places a new object, then attaches the
 * mediation controller followed by the adapter components, all inside one engine::buildTogether
 * call, and hands the object back to the caller. Nothing is wired up here, because the components
 * publish themselves once they are created.
 */
#include "adapters/ad_manager_template.h"

#include "adapters/admob/ads_manager_main_menu.h"
#include "adapters/applovin/applovin_main_menu.h"
#include "adapters/audience/ads_fb_banner_controller.h"
#include "adapters/audience/ads_fb_interstitial_controller.h"
#include "adapters/audience/ads_fb_reward_video_controller.h"
#include "adapters/chartboost/ads_chartboost_controller.h"
#include "adapters/ironsource/iron_source_start.h"
#include "adapters/startapp/ads_startapp_ad_controller.h"
#include "adapters/unity/ads_unity_ads_controller.h"
#include "adapters/unity/unity_banner.h"
#include "mediation/ads_main_manager_controller.h"

namespace adapters {

engine::Object* createAdManager(engine::Vec3 position) {
    // Filled in through the lambda's reference capture, so the return below relies on
    // buildTogether having run the lambda by then.
    engine::Object* manager = nullptr;
    engine::buildTogether([&manager, position] {
        manager = engine::createObject(kAdManagerName);
        manager->transform().setPosition(position);
        manager->addComponent<AdsMainManagerController>();
        manager->addComponent<AdsManagerMainMenu>();
        manager->addComponent<AdsUnityAdsController>();
        manager->addComponent<UnityBanner>();
        manager->addComponent<AdsFBInterstitialController>();
        manager->addComponent<AdsFB_BannerController>();
        manager->addComponent<AdsFB_RewardVideoController>();
        manager->addComponent<AdsChartboostController>();
        manager->addComponent<AdsStartappAdController>();
        manager->addComponent<IronSourceStart>();
        manager->addComponent<ApplovinMainMenu>();
    });
    return manager;
}

}  // namespace adapters
