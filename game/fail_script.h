// FailScript: a fall volume (under a gap, a drop, or the whole map) that fails the level.
//
// When a body tagged "Player" enters, the driving controls go and the fail message shows, the
// chase camera on `rccam` stops following, sound goes silent and time slows to 0.3; after 1.5
// scaled seconds the fail panel opens with one "gp" interstitial and time nearly stops (0.001).
// A volume fires once per scene however many colliders of the car enter it.
//
//     auto* fall = volume->addComponent<FailScript>();
//     fall->FailPanel = failPanel; fall->FailText = failText; fall->rcpanel = controls; fall->rccam = carCamera;
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"

class FailScript : public engine::Behaviour {
public:
    static constexpr double kFallingTimeScale = 0.3;
    static constexpr double kFallSeconds = 1.5;  // scaled seconds to the fail panel
    static constexpr double kFailedTimeScale = 0.001;

    engine::Ref<engine::Object> FailPanel;
    engine::Ref<engine::Object> FailText;
    engine::Ref<engine::Object> rcpanel;
    engine::Ref<engine::Object> rccam;  // its chase camera is switched off on failure
    bool ads = false;                   // this volume has asked for its interstitial
    bool adscall = false;               // this volume has failed the level

    void onTriggerEnter(engine::Object& other) override;

private:
    engine::Routine fallFail();
};
