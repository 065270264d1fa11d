// nos: a boost pickup on the road, and newone, which lights the boost decoration.
//
// When a car whose root object is tagged "Player" passes through the pickup's trigger volume, the
// car is pushed along the pickup's facing (an acceleration of 30000 × frame time for one physics
// step), the pickup's picture goes (the pickup stays and pushes again on a later pass) and the
// shared `NOS` flag starts the field-of-view widening: every frame, in every pickup of the scene,
// the main camera's field of view moves toward that pickup's `Max` by its own factor `t`, which
// grows by 0.1 per scaled second and is never reset; the first pickup whose `Max` is reached
// ends the widening for all and snaps the view back to 60 degrees.
//
// newone, when it starts, finds the first active object tagged "booost" and switches its first
// child on.
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"

class nos : public engine::Behaviour {
public:
    static constexpr double kPush = 30000.0;  // times the frame time: m/s² for one step
    static constexpr double kWidening = 0.1;  // growth of `t` per scaled second
    static constexpr double kRestFieldOfView = 60.0;

    int Max = 75;         // degrees: the field of view the widening aims at
    int Min = 60;         // set in the scene; no operation uses it
    float t = 0.01f;      // interpolation factor; only grows
    static bool NOS;      // the widening runs (shared by all pickups)
    static bool NOSBACK;  // kept for the scene; no operation uses it

    void update() override;
    void onTriggerEnter(engine::Object& other) override;
    // Hides the pickup's picture; the pickup keeps working.
    void NOSDESTROY();
};

class newone : public engine::Behaviour {
public:
    engine::Ref<engine::Object> Bostshashka;  // the object tagged "booost"

    void start() override;
};
