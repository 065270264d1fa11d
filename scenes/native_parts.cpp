#include "scenes/native_parts.h"

#include <algorithm>

#include "promo/muni_gif.h"
#include "promo/uni_gif_image.h"

namespace scenes {

namespace {
// The network's SDK draws the ad's cover and icon into these areas; until then they show nothing.
constexpr engine::Color kMedia{0.0f, 0.0f, 0.0f, 0.0f};
constexpr engine::Color kIcon{0.0f, 0.0f, 0.0f, 0.0f};
constexpr engine::Color kAction{0.20f, 0.45f, 0.95f, 1.0f};
constexpr engine::Color kMuted{0.80f, 0.82f, 0.88f, 1.0f};

// The house GIF shown instead of the ad, over the whole placement.
void gifSplash(engine::Object* placement, engine::Vec2 size) {
    engine::Object* gif = engine::createObject("GifSplash", placement);
    gif->addComponent<engine::RectTransform>()->size = size;
    gif->addComponent<engine::RawImage>();
    auto* element = gif->addComponent<UniGifImage>();
    auto* slot = gif->addComponent<MUni_Gif>();
    slot->m_uniGifImage = element;
    gif->addComponent<engine::Button>()->bind("OnGifaddicon", [slot] { slot->OnGifaddicon(); });
    gif->setActive(false);
}
}  // namespace

NativeAdTest* nativePlacement(const char* name, engine::Object* parent, ui::Box box, NativeAdtype type,
                              Adplacementtype slot) {
    engine::Object* object = ui::panel(name, parent, box, {0, 0, 0, 0});
    auto* native = object->addComponent<NativeAdTest>();
    native->nativetype = type;
    native->Adplace = slot;

    // Parts laid out from the top left of the box, in canvas units.
    const double w = box.size.x, h = box.size.y;
    const double left = -w / 2, top = h / 2;
    const double icon = 56, margin = 10;
    const double textLeft = left + margin + icon + margin, textWidth = w - 3 * margin - icon;
    auto at = [&](double x, double y, double width, double height) {
        return ui::Box{{x + width / 2, y - height / 2}, {width, height}};
    };

    native->iconImage =
        ui::panel("Icon", object, at(left + margin, top - margin, icon, icon), kIcon)->getComponent<engine::Image>();
    // The name takes two lines at most (a longer one ends in "..."), and "Sponsored" stands under
    // them, above the media view.
    const double nameHeight = 46, sponsoredHeight = 18;
    native->advertiserName =
        ui::text("AdvertiserName", object, at(textLeft, top - margin, textWidth - 96, nameHeight), "", 20);
    native->advertiserName->maxLines = 2;
    native->sponsored = ui::text("Sponsored", object,
                                 at(textLeft, top - margin - nameHeight, textWidth, sponsoredHeight), "", 15, kMuted);
    // The SDK draws its AdChoices mark over the media view once the ad is bound to this element.
    engine::Object* choices = engine::createObject("AdChoices", object);
    ui::place(choices, at(left + w - margin - 90, top - 6, 90, 20));
    native->adChoices = choices;

    const double actionHeight = 48, bodyHeight = 40, socialHeight = 22;
    const double mediaTop = top - 2 * margin - icon;
    const double mediaHeight = h - 2 * margin - icon - margin - bodyHeight - socialHeight - actionHeight - 3 * margin;
    native->mediaView = ui::panel("MediaView", object, at(left + margin, mediaTop, w - 2 * margin, mediaHeight), kMedia)
                            ->getComponent<engine::Image>();
    const double bodyTop = mediaTop - mediaHeight - margin;
    native->body = ui::text("Body", object, at(left + margin, bodyTop, w - 2 * margin, bodyHeight), "", 18);
    native->socialContext = ui::text(
        "SocialContext", object, at(left + margin, bodyTop - bodyHeight, w - 2 * margin, socialHeight), "", 16, kMuted);
    const double actionWidth = std::min(240.0, w - 2 * margin);
    engine::Button* action = ui::button(
        "CallToAction", object,
        at(left + w - margin - actionWidth, -h / 2 + margin + actionHeight, actionWidth, actionHeight), "", kAction);
    action->object().findChild("Label")->getComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleCenter;
    native->callToActionButton = action;

    // The texts read from the left, as the network lays them out.
    for (const engine::Ref<engine::Text>& part : {native->sponsored, native->body, native->socialContext})
        part->alignment = engine::TextAnchor::MiddleLeft;
    native->advertiserName->alignment = engine::TextAnchor::UpperLeft;

    gifSplash(object, box.size);
    return native;
}

}  // namespace scenes
