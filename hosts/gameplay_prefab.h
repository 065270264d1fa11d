// GameplayPrefab: the ad host of the gameplay scene ("GamePlay").
//
// When it first starts it registers its crossbtn handler, sets the time scale to 1, clears
// MainMenuPrefab::mainmenufirst (so the next menu opening asks for its interstitial) and selects
// the Audience Network panel IDs; on Android it then hides the big banner and the mediated
// banners and asks for the AdMob smart banner, the gameplay scene's only banner. Closing a house
// ad asks for the smart banner again, unless a native ad is on screen. Disabling the host removes
// its handler for good.
#pragma once

#include "engine/behaviour.h"
#include "hosts/crossbtn_registration.h"

class GameplayPrefab : public engine::Behaviour {
public:
    void start() override;
    void onDisable() override;

private:
    hosts::CrossbtnRegistration crossbtn_;
};
