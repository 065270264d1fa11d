// HandleTyreGrip: extra forces on a car, beside its vehicle controller and rigid body.
//
// Every frame it counts the wheels on the ground (rear left, front left, rear right, front
// right), the time with fewer than four (`unstableTime`) and the time with none (`airTime`).
// Every physics step, while a wheel touches or the car has been in the air for less than 0.3 s,
// it adds a sideways grip force against sliding and a downforce along the car's own down axis
// that grows with forward speed; after more than 0.3 s in the air it adds an extra pull of world
// gravity × mass × 2 × step time. All are continuous forces for the step.
//
//     auto* grip = car->addComponent<HandleTyreGrip>();
//     grip->tireGrip = 1000; grip->downforce = 55000;   // per car, in the scene
#pragma once

#include "engine/behaviour.h"

class HandleTyreGrip : public engine::Behaviour {
public:
    static constexpr double kGripFactor = -140.0;
    static constexpr float kJustAirborne = 0.3f;  // seconds of air that still count as grounded
    static constexpr double kAirPull = 2.0;       // times gravity × mass × step time

    float unstableTime = 0.0f;   // s with fewer than four wheels down; 0 once all four touch
    float airTime = 0.0f;        // s with no wheel down; 0 whenever one touches
    int tiresOnGround = 0;       // wheels down this frame, 0..4
    float xVel = 0.0f;           // sideways speed in the car's own axes, m/s
    float tireGrip = 1000.0f;    // strength of the sideways grip
    float downforce = 55000.0f;  // strength of the speed-dependent downforce
    float zVel = 0.0f;           // forward speed in the car's own axes, m/s

    void start() override;
    void update() override;
    void fixedUpdate() override;
};
