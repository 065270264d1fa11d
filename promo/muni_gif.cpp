/*
 * Connects a GIF slot to the handler that owns the loaded GIFs, and turns the slot's buttons into
 * calls on its element, the mediation and the scene manager.
 */
#include "promo/muni_gif.h"

#include "engine/scene.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/house_ad_sources.h"
#include "mediation/house_screen_hold.h"
#include "promo/my_gif_handler.h"
#include "sdk/marquon_ads.h"

void MUni_Gif::onEnable() {
    if (MarquonAds::isBackFilledEnabled && !MarquonAds::arlistgif.empty()) {
        UniGifImage* element = m_uniGifImage.get();
        // If no GIF comes back, the slot stays on; the handler has noted the element for later.
        if (MyGifHandler::instance && element) {
            if (auto gif = MyGifHandler::instance->GetRandomGif(element)) element->DisplayMyGif(gif);
        }
        return;
    }
    if (engine::Object* alternative = switchAdicon.get()) alternative->setActive(true);
    object().setActive(false);
}

void MUni_Gif::OnGifaddicon() {
    if (UniGifImage* element = m_uniGifImage.get()) element->OnClick();
}

void MUni_Gif::OnSceneExitbtn() {
    mediation::HouseScreenHold::release();
    AdsMainManagerController::raise_fullinster_crossbtn_Event();
    engine::SceneManager::unload(mediation::kGifHouseAdScene);
}
