// Player_Panels: the player car's handler of spawn points and spikes, on every car model.
//
// It publishes itself in Player_CarScript when it is switched on (the garage keeps every model
// but the shown one off), so the gameplay controller's car reset reaches the car that drives. A
// volume tagged "Spawn" that the car enters becomes its reset point; restart_car puts the car
// back at that point's position and rotation. `spawn_pos` starts as the scene sets it (the
// level's start); without one a reset leaves the car where it is.
//
// A volume tagged "Sspikes" throws the car back for one physics step, stops the spike's
// animation, switches the first active spike object off, shows the fail message at once and,
// five scaled seconds later, the fail panel with the "gp" interstitial at time scale 0.001. There
// is no guard: every entry into a spike repeats it all.
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"

class Player_Panels : public engine::Behaviour {
public:
    static constexpr double kSpikeBackward = 1000000.0;  // newtons, for one physics step
    static constexpr double kSpikeUp = 10000.0;
    static constexpr double kSpikeFailDelay = 5.0;  // scaled seconds to the fail panel
    static constexpr double kFailedTimeScale = 0.001;

    // The live player car's handler; null when there is none.
    static Player_Panels* Player_CarScript;

    engine::Ref<engine::Object> FailPanel;
    engine::Ref<engine::Object> FailText;   // the failure message, shown at once
    engine::Ref<engine::Object> rcpanel;    // on-screen driving controls
    engine::Ref<engine::Object> SSpikes;    // held for the scene; no operation uses it
    engine::Ref<engine::Object> spawn_pos;  // where a car reset puts the car

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Object& other) override;

    // Moves the car to the position and rotation of `spawn_pos`.
    void restart_car();

private:
    void spikeFailure(engine::Object& spike);
    engine::Routine spikeFail();
};
