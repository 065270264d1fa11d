// The animals and moving hazards of the water scenery. None of them touches progress, cash or
// the level's outcome; what they do to the car they do through physics.
//
//   Moving_obj_AI      a fish that turns toward the player's car while it is 25 m or more away
//                      (until it once comes closer, or hits something) and swims forward while
//                      the car is within 80 m
//   AnimationAI        bites ("biteLow") when the car touches it, then swims again ("swim")
//   Animation_control  switches to its other animation ("SwitchAnim") for half a second when the
//                      car touches it, and stops its path walker for good
//   CharterScript      walks a loop of waypoints (the children of `pathsGiven`), standing still
//                      while the object named "pasted__polySurface1" is within 6 m ahead
//   WaveActiveAi       switches a wave on and off, first after 2 s and then every `repeat_time`
//                      seconds, drifting it backward while on
//   Fish_Flock         makes a school of ten fish once, at random world points
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "physics/physics_world.h"

class Moving_obj_AI : public engine::Behaviour {
public:
    static constexpr double kTurnDistance = 25.0;  // m: closer than this it stops turning for good
    static constexpr double kSwimDistance = 80.0;  // m: closer than this it swims

    engine::Ref<engine::Object> target_car;  // found at run time: the first active "Player"
    engine::Ref<engine::Object> moving_Obj;  // the object that swims
    double speed = 5.0;                      // m/s
    double repeat_time = 10.0;               // kept for the scene; no operation uses it
    bool attack = false;

    void update() override;
    void onCollisionEnter(engine::Object& other) override;
};

class AnimationAI : public engine::Behaviour {
public:
    static constexpr double kBiteSeconds = 0.5;

    engine::Ref<engine::LegacyAnimation> anim;  // clips "biteLow" and "swim"

    void onTriggerEnter(engine::Object& other) override;

private:
    engine::Routine bite();
};

class Animation_control : public engine::Behaviour {
public:
    static constexpr double kSwitchSeconds = 0.5;

    engine::Ref<engine::Animator> anim;  // boolean "SwitchAnim"

    void onTriggerEnter(engine::Object& other) override;

private:
    engine::Routine switchBack();
};

class CharterScript : public engine::Behaviour {
public:
    static constexpr double kLookAhead = 6.0;  // m of the ray that stops the walk
    static constexpr double kReached = 0.1;    // m from a waypoint that counts as there
    static constexpr const char* kStopper = "pasted__polySurface1";

    double speed = 2.0;                                // m/s, and the turning factor per second
    std::optional<physics::RaycastHit> hit;            // the last ray hit
    engine::Vec3 ray{0.0};                             // kept for the scene; no operation uses it
    std::vector<engine::Ref<engine::Object>> Targets;  // the waypoints, built at start
    engine::Ref<engine::Object> pathsGiven;            // its children are the waypoints
    bool isComplete = false;
    int counter = 0;                      // the current waypoint
    engine::Vec3 frontoffSets{0.0};       // added to the position for the ray's origin
    bool isCollideWithPoliceCar = false;  // never set
    engine::Vec3 temp{0.0};               // kept for the scene; no operation uses them
    engine::Vec3 pos{0.0};

    void start() override;
    void update() override;
};

class WaveActiveAi : public engine::Behaviour {
public:
    static constexpr double kFirstToggle = 2.0;  // scaled seconds

    engine::Ref<engine::Object> wave;
    double speed = 0.5;         // m/s while on
    double repeat_time = 10.0;  // scaled seconds between toggles

    void start() override;
    void update() override;
    void toggle();
};

class Fish_Flock : public engine::Behaviour {
public:
    static constexpr int kTankSize = 5;
    static constexpr int kFishCount = 10;

    // Makes one fish (the template's copy); the flock places it.
    std::function<engine::Object*()> fish_prefeb;
    engine::Ref<engine::Object> Fish_pos;  // kept for the scene; no operation uses it
    static int tank_size;
    static int num_fish;
    // The last flock's fish, shared by every flock.
    static std::array<engine::Ref<engine::Object>, kFishCount> allfish;

    void start() override;
};
