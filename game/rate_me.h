// RateMe: the buttons of the menu's rate panel. Rating reports "RateUs MainMenu" and opens the
// app's store page; either answer then shows the daily rewards when their flag is set.
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"

class RateMe : public engine::Behaviour {
public:
    engine::Ref<engine::Object> RatePanel;  // the panel these buttons are on

    void RateNow();
    void RateLater();
};
