// PopupViewHost: the popup view of the boot scene as the start-up sequence reaches it (the popup
// view lives in a higher folder).
//
// PopupView implements it and publishes itself in PopupView_ins when it is created; the boot's
// start-up sequence opens the native update dialog, the full-screen house ad and the home ad
// through it. Null while there is no popup view (reset at every launch).
#pragma once

#include "engine/live_instance.h"

namespace boot {

class PopupViewHost {
public:
    // Shows the configured native update dialog.
    virtual void OnDialogPopUp() = 0;
    // Opens the house full-screen ad scene on top of the current one.
    virtual void FullScreenAd() = 0;
    // The full-screen house ad with the time scale held at 0.
    virtual void HomeAd() = 0;

    static inline engine::LiveInstance<PopupViewHost> PopupView_ins;

protected:
    ~PopupViewHost() = default;
};

}  // namespace boot
