// LevelPlayerPrefab: the ad host of the menu's level loading screen, which covers the menu while
// the chosen level's gameplay scene waits to load.
//
// When it first starts (the screen is switched on) it selects the default Audience Network
// interstitial IDs, registers its crossbtn handler, sets the time scale to 1, clears
// MainMenuPrefab::mainmenufirst, marks the big banner as not showing and asks for the "gp"
// interstitial. Closing a house ad asks for the mediated banner again, unless a native ad is on
// screen. Disabling the host removes its handler for good.
#pragma once

#include "engine/behaviour.h"
#include "hosts/crossbtn_registration.h"

class LevelPlayerPrefab : public engine::Behaviour {
public:
    void start() override;
    void onDisable() override;

private:
    hosts::CrossbtnRegistration crossbtn_;
};
