// Player_Controler: the stunt camera, on every car model.
//
// A volume tagged "start_stunt" slows time to 0.3 and hands the car camera from its chase camera
// to its smooth-follow camera; while the stunt lasts the camera glides through three viewpoints
// of the car (`switcher` 0, 1, 2), looking at the car. A volume tagged "End_stunt" hands the
// camera back, restores time and moves `switcher` on by one, so the next stunt starts at the next
// viewpoint.
//
// A car reset in the middle of a stunt ends it as its end volume would (carReset): the reset puts
// the car back before the stunt's start, so it would otherwise stay in slow motion until the next
// end volume it passes.
//
// Viewpoint timers: every frame of a stunt at viewpoint 0 starts a chain of three 0.55 s waits
// (scaled time) that moves `switcher` to 1, then 2, then back to 0 and gives the camera back to
// the chase camera. Many chains overlap, and they keep running after the stunt has ended.
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"

class Player_Controler : public engine::Behaviour {
public:
    static constexpr double kStuntTimeScale = 0.3;
    static constexpr double kViewpointSeconds = 0.55;  // scaled seconds at each viewpoint
    static constexpr double kGlide = 3.0;              // per scaled second, towards the viewpoint

    engine::Ref<engine::Object> Player_Car_Camera;  // carries the chase and smooth-follow cameras
    int switcher = 0;                               // the stunt viewpoint, 0..2
    bool checker = false;                           // a stunt is in progress
    engine::Ref<engine::Object> stunt_point_One;
    engine::Ref<engine::Object> Stunt_Point_Two;
    engine::Ref<engine::Object> Stunt_Point_Three;

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Object& other) override;
    // The car was put back at its spawn point: a stunt in progress ends.
    void carReset();

private:
    void endStunt();
    void chaseCamera(bool on);
    engine::Routine firstTimer();
    engine::Routine secondTimer();
    engine::Routine thirdTimer();
};
