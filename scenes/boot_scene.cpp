#include "scenes/boot_scene.h"

#include "adapters/ad_manager_template.h"
#include "boot/fullinster_image_saver.h"
#include "boot/marquonlocal.h"
#include "boot/privacy_text_getter.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/ui.h"
#include "promo/my_gif_handler.h"

namespace scenes {

namespace {
// A switched-off object with an image, for pictures that appear once they are loaded.
engine::Object* pictureObject(const char* name) {
    engine::Object* object = engine::createObject(name);
    object->addComponent<engine::Image>()->setEnabled(false);
    object->setActive(false);
    return object;
}

engine::Object* hiddenObject(const char* name) {
    engine::Object* object = engine::createObject(name);
    object->setActive(false);
    return object;
}
}  // namespace

void buildBootScene(engine::Scene&) {
    engine::Object* camera = engine::createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
    auto* boot = camera->addComponent<Marquonlocal>();
    auto* privacy = camera->addComponent<PrivacyTextGetter>();
    boot->admanagerprefab = adapters::createAdManager;

    engine::Object* bar = engine::createObject("LoadingBar");
    bar->addComponent<engine::RectTransform>()->size = {800.0, 24.0};
    bar->addComponent<engine::Animator>();
    boot->LoadingBar = bar;

    engine::Object* words = engine::createObject("LoadingText");
    boot->load_Text = words->addComponent<engine::Text>();

    boot->disclamerText = pictureObject("Disclaimer");
    privacy->G_loadingsplash = pictureObject("UserSplash");
    boot->fbnativesmall = hiddenObject("NativeSmall");
    boot->fbnativemedium = hiddenObject("NativeMedium");
    boot->NativePopup = hiddenObject("NativePopup");
    // The house-ad caches wait, switched off, until the start-up sequence has the configuration.
    engine::Object* gifHandler = hiddenObject("GifHandler");
    gifHandler->addComponent<MyGifHandler>();
    boot->GifHandlerObj = gifHandler;
    engine::Object* saver = hiddenObject("FullInsterSaver");
    saver->addComponent<FuLLInster_ImageSaver>();
    boot->FullInsterSaverObj = saver;
    boot->panelhomead = engine::createObject("PanelHomeAd");
}

}  // namespace scenes
