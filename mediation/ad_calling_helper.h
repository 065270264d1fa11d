// AdCallingHelper: waits the configured ad delay in real time, then runs the interstitial
// placement on the mediation controller; it also hides the AdMob big banner when a panel closes.
//
// One helper is a scene object of every scene that asks for ads; it publishes itself in
// AdCallingHelper_ins when it starts. Each ShowAd starts its own delayed-call routine on the
// helper's object (calls do not cancel one another); the wait is AdIDs::AdDelayValue real
// seconds, so it runs on while the game's time scale is 0. A delay that is not a decimal number
// ends the routine without an interstitial; destroying the helper's object before the delay has
// passed does too.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/routine.h"

class AdCallingHelper : public engine::Behaviour {
public:
    // The live helper; set when it starts, null once it is gone.
    static AdCallingHelper* AdCallingHelper_ins;
    // A panel with a native ad is on screen: set by the native placements, cleared by
    // HideBigBanner, read by the house full-screen ad when it closes.
    static bool PanelActivate;

    void start() override;
    void onDestroy() override;

    void ShowAd(const std::string& order);
    // Hides the AdMob big banner if its view exists, then clears PanelActivate.
    void HideBigBanner();

private:
    engine::Routine delayedCall(std::string order);
};
