/*
 * Moves the boot scene from one house-ad popup to the next. The plug-in's result reaches
 * OnDialogPopupComplete, which closes the panels and schedules cross; cross then chooses the
 * full-screen ad scene or hands over to the boot controller. The time scale is shared by all these
 * steps: it has to be back at 1 before a delay is started, because invoke counts scaled seconds.
 */
#include "hosts/popup_view.h"

#include <string>

#include "boot/fullinster_image_controller.h"
#include "boot/fullinster_image_saver.h"
#include "boot/marquonlocal.h"
#include "engine/log.h"
#include "engine/percent_encoding.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "hosts/native_dialog.h"
#include "mediation/house_ad_sources.h"
#include "mediation/house_screen_hold.h"
#include "platform/device.h"
#include "sdk/ad_ids.h"
#include "sdk/build_settings.h"
#include "sdk/marquon_ads.h"

namespace {
constexpr double kCrossAfterDialog = 1.0;  // scaled seconds
constexpr double kCrossShowDelay = 2.0;    // scaled seconds

// A Ref can come back null from get(), in which case there is nothing to switch off and the call
// does nothing.
void switchOff(const engine::Ref<engine::Object>& object) {
    if (engine::Object* target = object.get()) target->setActive(false);
}
}  // namespace

void PopupView::awake() {
    PopupView_ins.publish(this);
    engine::Log::write("Native Start");
}

void PopupView::onEnable() {
    engine::Log::write("Native Enabled");
    // The handler captures this, so it must not outlive the component. The token kept here is what
    // onDisable needs to take it out again.
    completionToken_ = platform::NativeDialogPlugin::addCompletionHandler(
        [this](platform::DialogResult state) { OnDialogPopupComplete(state); });
}

void PopupView::onDisable() {
    platform::NativeDialogPlugin::removeCompletionHandler(completionToken_);
    completionToken_ = 0;
}

void PopupView::onDestroy() { PopupView_ins.withdraw(this); }

void PopupView::OnDialogPopUp() {
    NativeDialog dialog(AdIDs::NativeTitle, AdIDs::NativeBodyText + " " + AdIDs::NativeGameName);
    // The configured package goes into the query encoded, so it cannot change the address.
    dialog.SetUrlString(std::string(sdk::build::kStoreWebUrl) +
                        "/store/apps/details?id=" + engine::percentEncode(AdIDs::NativeURL));
    // init passes on the URL stored at this moment, so SetUrlString has to come before it.
    dialog.init();
}

void PopupView::OnDialogPopupComplete(platform::DialogResult state) {
    // Any other result leaves the panels and the time scale as they are and schedules nothing.
    if (state != platform::DialogResult::OK && state != platform::DialogResult::Cancel) return;
    engine::Log::write(state == platform::DialogResult::Cancel ? "Cancel button pressed" : "OK button pressed");
    if (Marquonlocal* boot = Marquonlocal::Marquonlocal_ins) {
        switchOff(boot->NativePopup);
        switchOff(boot->panelhomead);
    }
    // This comes before invoke: at time scale 0 the one scaled second would never pass and cross
    // would not run.
    engine::Time::setTimeScale(1.0);
    invoke("cross", kCrossAfterDialog, [this] { cross(); });
}

void PopupView::HomeAd() {
    FullScreenAd();
    engine::Log::write(" homead true");
    engine::Time::setTimeScale(0.0);
}

// The picture screen reports "ADShow fullscreen" itself, once its picture is on screen.
void PopupView::FullScreenAd() {
    mediation::HouseScreenHold::hold();
    // Additive loading keeps the boot scene, and this component with it, alive under the ad.
    engine::SceneManager::load(mediation::kFullScreenHouseAdScene, engine::LoadMode::Additive);
}

// The house ad needs both the flag and a saver whose is_firstAvailable is set. With the flag on
// but no saver, for example, the call falls through to the StartApp or native branch.
void PopupView::cross() {
    if (MarquonAds::AD_FullScreenHomeFlag && FuLLInster_ImageSaver::instance &&
        FuLLInster_ImageSaver::instance->is_firstAvailable) {
        engine::Time::setTimeScale(1.0);
        Marquonlocal::admanagercreated = false;
        FullInster_ImageController::isLoadingScene = true;
        if (boot::PopupViewHost* popups = PopupView_ins.get()) popups->FullScreenAd();
        engine::Time::setTimeScale(0.0);
        return;
    }
    engine::Time::setTimeScale(1.0);
    Marquonlocal* boot = Marquonlocal::Marquonlocal_ins;
    // With StartApp disabled the "no" is stored even when there is no boot controller; only the ad
    // call itself needs one.
    if (MarquonAds::AD_DisableStartApp) {
        Marquonlocal::ShowstartAppFlag = "no";
        if (boot) boot->laodfbantivead();
    } else if (boot) {
        boot->ShowStartApp();
    }
}

void PopupView::crossShow() {
    // The wait follows the time scale: at 0.5 it lasts four real seconds, and at 0 it stands
    // still.
    invoke("cross", kCrossShowDelay, [this] { cross(); });
}

void PopupView::OnImageClick() {
    // Uses the same package as the dialog, but through the market scheme, which Android hands to a
    // store app instead of a web address.
    platform::Device::openUrl("market://details?id=" + engine::percentEncode(AdIDs::NativeURL));
}

// The cross closes the popup. It does not run the start-up sequence again: that would make a
// second ad manager and open the popup once more.
void PopupView::OnCrossClick() {
    // Unlike a finished dialog, this leaves panelhomead alone and does not schedule cross.
    if (Marquonlocal* boot = Marquonlocal::Marquonlocal_ins) switchOff(boot->NativePopup);
    engine::Time::setTimeScale(1.0);
}
