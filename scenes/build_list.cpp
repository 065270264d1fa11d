/*
 * Registers the scene builders with the engine under fixed build indices and names, after setting
 * the interface's click sound.
 */
#include "scenes/build_list.h"

#include "engine/scene.h"
#include "engine/ui.h"
#include "game/sounds.h"
#include "mediation/house_ad_sources.h"
#include "scenes/boot_scene.h"
#include "scenes/consent_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/house_ad_scenes.h"
#include "scenes/menu_scene.h"

namespace scenes {

void addBuildList() {
    engine::Ui::setClickSound(std::string(game::sounds::kClick));
    engine::SceneManager::addToBuild(0, "Consent", buildConsentScene);
    engine::SceneManager::addToBuild(1, "Boot", buildBootScene);
    // The two house-ad scenes take their indices from mediation's constants, which must stay clear
    // of the literals 0, 1, 4 and 5 used here.
    engine::SceneManager::addToBuild(mediation::kGifHouseAdScene, "GifAd", buildGifAdScene);
    engine::SceneManager::addToBuild(mediation::kFullScreenHouseAdScene, "FullScreenAd", buildFullScreenAdScene);
    engine::SceneManager::addToBuild(4, "GUI", buildMenuScene);
    engine::SceneManager::addToBuild(5, "GamePlay", buildGameplayScene);
}

}  // namespace scenes
