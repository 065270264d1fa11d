// Player_Panels: the player car's handler of spawn points, on the car model that drives.
//
// It publishes itself in Player_CarScript when it is switched on (the garage keeps every model
// but the shown one off), so the gameplay controller's car reset reaches the car that drives. A volume tagged "Spawn" that the car enters becomes its reset point;
// restart_car puts the car back at that point's position and rotation. `spawn_pos` starts as the
// scene sets it (the level's start); without one a reset leaves the car where it is.
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"

class Player_Panels : public engine::Behaviour {
public:
    // The live player car's handler; null when there is none.
    static Player_Panels* Player_CarScript;

    engine::Ref<engine::Object> spawn_pos;  // where a car reset puts the car

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Object& other) override;

    // Moves the car to the position and rotation of `spawn_pos`.
    void restart_car();
};
