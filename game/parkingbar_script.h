// ParkingbarScript: the finish of a level, on the trigger volume at the level's end point.
//
// When a body tagged "Player" enters, the car is frozen (its rigid body turns kinematic), the
// view switches from the car camera to the finish camera, the decoration is shown and the finish
// payment is credited to "cashin": 300, 500 from level 5 and 1000 from level 9 ("level_number").
// Five scaled seconds later the points panel counts up three bars one after another (time,
// stunts, bonus) to targets drawn when the object is created, crediting each bar's last shown
// value as it completes. Two seconds after the last bar the rating prompt (after levels 0, 4 and
// 14) or the completion panel with the "gp" interstitial opens, and the next level is unlocked;
// a finish object unlocks only once however often the car enters it.
//
// Only 300 of the finish payment is part of the earned total the panel shows; the level tier's
// extra is credited silently. The bars must reach the targets (100, 149 and 49 at most).
#pragma once

#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"

class ParkingbarScript : public engine::Behaviour {
public:
    static constexpr int kBasePayment = 300;        // every level; the part the total shows
    static constexpr int kMiddleTierExtra = 200;    // levels 5..8
    static constexpr int kTopTierExtra = 700;       // levels 9 and up
    static constexpr double kPointsDelay = 5.0;     // scaled seconds from arrival to the bars
    static constexpr double kCompletedDelay = 2.0;  // scaled seconds from the last bar to the panel
    static constexpr double kRatedDelay = 0.5;      // scaled seconds from rate_now to the panel
    static constexpr double kTimeRate = 40.0;       // bar units per scaled second
    static constexpr double kStuntsRate = 50.0;
    static constexpr double kBonusRate = 40.0;
    static constexpr int kTickEvery = 5;  // bar units between two count-up ticks

    engine::Ref<engine::Object> ParkingBar;  // turned off when a body leaves the volume
    engine::Ref<engine::Object> CompletePanel;
    engine::Ref<engine::Object> RateusPanel;
    engine::Ref<engine::Object> rcpanel;  // on-screen driving controls
    engine::Ref<engine::Object> PointsPanel;
    engine::Ref<engine::Slider> PBar;  // reset to 0 when a body leaves the volume
    engine::Ref<engine::Slider> TimeSlider;
    engine::Ref<engine::Slider> BonusSlider;
    engine::Ref<engine::Slider> StuntsSlider;
    bool unlockL = true;   // this finish has not yet unlocked the next level
    bool bslider = false;  // at most one of the three is true: the bar counting
    bool tslider = false;
    bool sslider = false;
    engine::Ref<engine::Animator> anim;    // finish decoration: "cal" and "Paint"
    engine::Ref<engine::Object> rccam;     // car camera
    engine::Ref<engine::Object> finalCam;  // finish camera
    engine::Ref<engine::Object> shashka;   // decoration shown on arrival
    engine::Ref<engine::Text> BBonusText;
    engine::Ref<engine::Text> SStuntsText;
    engine::Ref<engine::Text> TTimeText;
    engine::Ref<engine::Text> cashEarned;  // " " and the total earned
    int Timer = 0;                         // target of the time bar, 20..100
    int bonuser = 0;                       // target of the bonus bar, 10..49
    int stunter = 0;                       // target of the stunts bar, 30..149
    int dumpingvalue = 0;                  // the counting bar's last shown value
    int cashnmber = kBasePayment;          // the total shown as earned

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Object& other) override;
    void onTriggerExit(engine::Object& other) override;

    // Buttons of the rating prompt.
    void rate_later();
    void rate_now();

    // The finish payment for a level index: 300, 500 or 1000.
    static int payment(int level);

private:
    engine::Routine showPoints();
    engine::Routine completed();
    engine::Routine rated();
    // One frame of a counting bar; true when the bar had already reached its target.
    bool count(engine::Slider* bar, double rate, engine::Text* text, int target);
    void credit(int amount);
};
