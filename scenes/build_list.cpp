#include "scenes/build_list.h"

#include "engine/object.h"
#include "engine/scene.h"
#include "mediation/house_ad_sources.h"
#include "scenes/boot_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/house_ad_scenes.h"
#include "scenes/menu_scene.h"
#include "sdk/build_settings.h"
#include "sdk/game_id.h"

namespace scenes {

namespace {
// The consent screen's one duty until its panels are built: open the boot scene.
class OpenBoot : public engine::Behaviour {
public:
    void start() override { engine::SceneManager::load(1); }
};

// The game identifier is stored here, in the first scene, so the boot already reads this
// build's value on the very first run.
void buildConsentScene(engine::Scene&) {
    engine::createObject("GameId")->addComponent<GameId>()->gameid = sdk::build::kGameId;
    engine::createObject("Consent")->addComponent<OpenBoot>();
}
}  // namespace

void addBuildList() {
    engine::SceneManager::addToBuild(0, "Consent", buildConsentScene);
    engine::SceneManager::addToBuild(1, "Boot", buildBootScene);
    engine::SceneManager::addToBuild(mediation::kGifHouseAdScene, "GifAd", buildGifAdScene);
    engine::SceneManager::addToBuild(mediation::kFullScreenHouseAdScene, "FullScreenAd", buildFullScreenAdScene);
    engine::SceneManager::addToBuild(4, "GUI", buildMenuScene);
    engine::SceneManager::addToBuild(5, "GamePlay", buildGameplayScene);
}

}  // namespace scenes
