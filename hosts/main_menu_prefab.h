// MainMenuPrefab: the ad host of the main menu scene ("GUI").
//
// When it first starts it clears the house interstitial's loading-scene flag, hides the big
// banner and the mediated banners, registers its crossbtn handler, sets the time scale to 1 and
// asks for the mediated banner; when the menu opens again within the run (mainmenufirst false) it
// also selects the default Audience Network interstitial IDs, hides the AdMob smart banner and
// asks for the "selection" interstitial. Closing a house ad asks for the mediated banner again,
// unless a native ad is on screen. Disabling the host removes its handler for good.
#pragma once

#include "engine/behaviour.h"
#include "hosts/crossbtn_registration.h"

class MainMenuPrefab : public engine::Behaviour {
public:
    // True from launch until the first scene host of any kind starts: the menu that opens while
    // it is set is the run's first.
    static bool mainmenufirst;

    void start() override;
    void onDisable() override;

private:
    hosts::CrossbtnRegistration crossbtn_;
};
