// HouseScreenHold: a house screen holds the game while it shows, as a network's full-screen ad does.
//
// Whoever opens a house screen (the GIF screen or the house picture) holds the game first: the
// time scale goes to 0 and the one in force before is kept. The screen gives it back when it goes,
// by its close, its click or a scene change that removes it, so a screen closed over the pause
// panel leaves the game paused and one opened over live driving lets it drive on.
//
//     mediation::HouseScreenHold::hold();      // before the additive load of the screen
//     mediation::HouseScreenHold::release();   // by its close and its click
//     screenRoot->addComponent<mediation::HouseScreen>();  // gives it back if the screen goes otherwise
#pragma once

#include "engine/behaviour.h"

namespace mediation {

class HouseScreenHold {
public:
    // Sets the time scale to 0 and keeps the one in force; a second hold keeps the first one's.
    static void hold();
    // Gives back the time scale kept by hold(); 1 when nothing holds the game.
    static void release();
    static bool held();
};

// On the root of a house screen: a screen removed without its close (a scene change) gives back
// the time scale it holds.
class HouseScreen : public engine::Behaviour {
public:
    void onDestroy() override;
};

}  // namespace mediation
