#include "scenes/consent_scene.h"

#include "boot/ads_consent_first_controller.h"
#include "boot/privacy_policy_ui_text.h"
#include "engine/camera.h"
#include "scenes/consent_layout.h"
#include "scenes/ui_parts.h"
#include "sdk/build_settings.h"
#include "sdk/game_id.h"

namespace scenes {

namespace {
constexpr engine::Color kBackdrop{0.03f, 0.07f, 0.14f, 1.0f};
// The tick box and OK are drawn in the pictures; their buttons lie over them unseen.
constexpr engine::Color kUnseen{0.0f, 0.0f, 0.0f, 0.0f};
constexpr int kPrivacyFontSize = 17;
constexpr double kTextMargin = 14.0;  // canvas units between the text area's frame and its text

// A consent panel: its picture (switched off until it is loaded) and the privacy label over it.
engine::Object* consentPanel(const char* name, engine::Object* canvas, Privacy_PolicyUIText* privacy) {
    engine::Object* panel = engine::createObject(name, canvas);
    ui::place(panel, layout::kConsentScreen);
    panel->addComponent<engine::Image>()->setEnabled(false);
    const ui::Box inside{layout::kConsentText.centre, layout::kConsentText.size - engine::Vec2{2.0 * kTextMargin}};
    engine::Text* label = ui::text("PrivacyText", panel, inside, "", kPrivacyFontSize);
    label->alignment = engine::TextAnchor::UpperLeft;
    privacy->privacyUI.push_back(label);
    panel->setActive(false);
    return panel;
}
}  // namespace

void buildConsentScene(engine::Scene&) {
    // The game identifier is stored here, in the first scene, so the boot already reads this
    // build's value on the very first run.
    engine::createObject("GameId")->addComponent<GameId>()->gameid = sdk::build::kGameId;

    engine::Object* camera = engine::createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
    auto* consent = camera->addComponent<AdsConsentFirstController>();
    auto* privacy = camera->addComponent<Privacy_PolicyUIText>();

    engine::Object* canvas = ui::canvas("Canvas");
    ui::panel("Backdrop", canvas, layout::kConsentScreen, kBackdrop);

    engine::Object* untick = consentPanel("ConsentUntick", canvas, privacy);
    ui::button("Tick", untick, layout::kConsentTick, "", kUnseen)->bind("On_tickbutton", [consent] {
        consent->On_tickbutton();
    });
    consent->consentad_untickpanel = untick;

    engine::Object* tick = consentPanel("ConsentTick", canvas, privacy);
    ui::button("Untick", tick, layout::kConsentTick, "", kUnseen)->bind("On_Untickbutton", [consent] {
        consent->On_Untickbutton();
    });
    ui::button("Ok", tick, layout::kConsentOk, "", kUnseen)->bind("On_consentokbutton", [consent] {
        consent->On_consentokbutton();
    });
    consent->consenttad_tickpanel = tick;
}

}  // namespace scenes
