// NativeBootScreen: the boot's loading screen and the house picture as the native placements
// reach them (both live in higher folders).
//
// The boot controller implements NativeBootScreen and registers itself in `live` while it is
// alive; a placement on the boot scene extends the stay on the loading screen and switches the
// second slot on through it. The house full-screen ad keeps its "a house picture is on screen"
// flag here, under its own name (FullInster_ImageController::HomeadIsShowing), so a placement can
// wait behind it. Both are reset at every launch.
#pragma once

#include "engine/live_instance.h"

namespace adapters {

class NativeBootScreen {
public:
    // Adds seconds to the time after which the boot hands over.
    virtual void setnextscentimer(double settime) = 0;
    // Switches the loading screen's second native slot on.
    virtual void on_secondsplash() = 0;

    // The live boot screen.
    static inline engine::LiveInstance<NativeBootScreen> live;

protected:
    ~NativeBootScreen() = default;
};

// A house full-screen picture is on screen.
extern bool houseHomeAdShowing;

}  // namespace adapters
