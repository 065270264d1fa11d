// WatchVideoCaller: the menu's watch-video button. It asks the mediation controller for a
// rewarded video with this button's handler as the only one on the video-completed event, so two
// presses before a video completes still leave one handler. A completed video pays nothing.
#pragma once

#include "engine/behaviour.h"

class WatchVideoCaller : public engine::Behaviour {
public:
    void showvideo();

private:
    // The video-completed handler: the button pays nothing. It refers to no button, so it is safe
    // to run after the menu is gone.
    static void OnVideoComplete() {}
};
