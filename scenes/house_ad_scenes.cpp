/*
 * Builds two full-screen ad scenes, one around a GIF slot and one around a picture that fills the
 * screen. Both builders lay a dark backdrop first, then an object carrying the ad's controller,
 * then a close button. The buttons hold no logic: each press goes to a method of that controller,
 * whose raw pointer the handler captures, so the controller has to be added before the buttons are
 * bound.
 */
#include "scenes/house_ad_scenes.h"

#include "boot/fullinster_image_controller.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "mediation/house_screen_hold.h"
#include "promo/muni_gif.h"
#include "promo/uni_gif_image.h"

namespace scenes {

namespace {
// Screen-filling dark backdrop that also keeps clicks from the scene below.
engine::Object* backdrop(const char* name) {
    engine::Object* object = engine::createObject(name);
    object->addComponent<engine::RectTransform>()->stretchToParent();
    object->addComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.85f};
    object->addComponent<mediation::HouseScreen>();
    return object;
}

// A square close button with an "X", `inset` units in from the parent's top-right corner.
engine::Button* closeButton(engine::Object* parent, double inset) {
    engine::Object* object = engine::createObject("CloseButton", parent);
    auto* rect = object->addComponent<engine::RectTransform>();
    // Anchor and pivot are both the top-right corner, so the offset is negative: an inset of 24
    // puts the button between 24 and 96 units from the top and right edges.
    rect->setAnchors({1, 1}, {1, 1});
    rect->pivot = {1, 1};
    rect->anchoredPosition = {-inset, -inset};
    rect->size = {72, 72};
    object->addComponent<engine::Image>()->color = {0.1f, 0.1f, 0.1f, 0.9f};
    auto* label = object->addComponent<engine::Text>();
    label->text = "X";
    label->fontSize = 40;
    label->alignment = engine::TextAnchor::MiddleCenter;
    auto* button = object->addComponent<engine::Button>();
    button->backButton = true;
    return button;
}
}  // namespace

void buildGifAdScene(engine::Scene&) {
    engine::Object* screen = backdrop("GifAdScreen");

    engine::Object* slot = engine::createObject("GifSlot", screen);
    slot->addComponent<engine::RectTransform>()->size = {960, 600};
    slot->addComponent<engine::RawImage>();
    auto* element = slot->addComponent<UniGifImage>();
    auto* gifSlot = slot->addComponent<MUni_Gif>();
    gifSlot->m_uniGifImage = element;
    slot->addComponent<engine::Button>()->bind("OnGifaddicon", [gifSlot] { gifSlot->OnGifaddicon(); });

    // Parented to the screen, not the 960 by 600 slot, so the inset counts from the screen's
    // corner.
    closeButton(screen, 24)->bind("OnSceneExitbtn", [gifSlot] { gifSlot->OnSceneExitbtn(); });
}

void buildFullScreenAdScene(engine::Scene&) {
    engine::Object* screen = backdrop("FullScreenAdScreen");

    engine::Object* picture = engine::createObject("FullInsterPicture", screen);
    picture->addComponent<engine::RectTransform>()->stretchToParent();
    // Starts disabled, so only the backdrop and the close button show until the image is enabled.
    picture->addComponent<engine::Image>()->setEnabled(false);
    auto* controller = picture->addComponent<FullInster_ImageController>();
    picture->addComponent<engine::Button>()->bind("on_ClickAdButton", [controller] { controller->on_ClickAdButton(); });

    closeButton(picture, 24)->bind("on_CloseButton", [controller] { controller->on_CloseButton(); });
}

}  // namespace scenes
