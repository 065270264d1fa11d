// BootScreen: the boot controller as the SDK reaches it (the boot is a higher layer).
//
// The boot controller implements it and publishes itself in `live` while it is alive; the SDK's
// configuration hides the house home-ad panel through it when there is no network.
#pragma once

#include "engine/live_instance.h"

namespace sdk {

class BootScreen {
public:
    virtual void hidePanelHomeAd() = 0;

    // The live boot screen.
    static inline engine::LiveInstance<BootScreen> live;

protected:
    ~BootScreen() = default;
};

}  // namespace sdk
