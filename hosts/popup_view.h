// PopupView: the boot scene's house-ad popups, beside the boot controller.
//
// It carries out what the start-up sequence decides: the native update dialog (title, text and
// store link from the configuration, buttons "Ok" and "Cancel"), the house full-screen ad scene,
// and what follows a closed dialog one second later (cross: the next house ad, else the StartApp
// splash or the loading-screen native ad). While a dialog or the full-screen ad is up the time
// scale is 0, so the boot timer stands still.
//
//     camera->addComponent<PopupView>();           // on the boot controller's object
//     PopupView::PopupView_ins.get()->OnDialogPopUp();   // the boot's start-up sequence
#pragma once

#include "boot/popup_view_host.h"
#include "engine/behaviour.h"
#include "platform/native_dialog.h"

class PopupView : public engine::Behaviour, public boot::PopupViewHost {
public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void OnDialogPopUp() override;
    void OnDialogPopupComplete(platform::DialogResult state);
    void HomeAd() override;
    void FullScreenAd() override;
    // The next house ad after a closed dialog.
    void cross();
    // cross() 2 s of scaled time later.
    void crossShow();
    // The native popup's picture: the linked app's store page.
    void OnImageClick();
    // The native popup's close button: closes the popup and lets the time run again.
    void OnCrossClick();

private:
    int completionToken_ = 0;
};
