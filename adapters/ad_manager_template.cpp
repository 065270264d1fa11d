#include "adapters/ad_manager_template.h"

#include "adapters/admob/ads_manager_main_menu.h"
#include "mediation/ads_main_manager_controller.h"

namespace adapters {

engine::Object* createAdManager(engine::Vec3 position) {
    engine::Object* manager = nullptr;
    engine::buildTogether([&manager, position] {
        manager = engine::createObject(kAdManagerName);
        manager->transform().setPosition(position);
        manager->addComponent<AdsMainManagerController>();
        manager->addComponent<AdsManagerMainMenu>();
    });
    return manager;
}

}  // namespace adapters
