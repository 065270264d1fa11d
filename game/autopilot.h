// Autopilot: a driver for the player's car that follows its level's driving line.
//
// It sits on the car beside the vehicle controller and, every physics step, writes the input
// axes a player's keys would ("Horizontal" to steer, "Vertical" for throttle and brake), so the
// car drives exactly as under a player's hands. It steers towards a point ahead on the line (the
// farther the faster it goes) and holds the speed each stretch needs: a cruise on straights,
// slower in curves, on bridges and in half-pipes, and on a ramp the speed that carries the car
// over its gap to a point a little way down its landing (or past the edge of flat road); it
// brakes ahead of each, and comes to a stop at the end point, where it logs "Autopilot: stopped
// at the end point" once. In the air it holds the wheel straight.
//
//     game::Autopilot::engage(true);   // the player's car of this level drives itself
#pragma once

#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "game/driving_line.h"

namespace game {

struct AutopilotSettings {
    double cruiseSpeed = 30.0;         // m/s on open road
    double lateralAcceleration = 6.0;  // m/s² in curves: their speed is sqrt(this × radius)
    double narrowSpeed = 20.0;         // m/s on bridges and in half-pipes
    double braking = 4.0;              // m/s² the speed plan slows down with
    double lookAhead = 6.0;            // m ahead of the car's place on the line, at standstill
    double lookAheadTime = 0.45;       // s: the look-ahead grows by speed × this
    double wheelBase = 2.6;            // m, for turning the wanted path into a wheel angle
    double fullLock = 35.0;            // degrees of the front wheels at full steering input
    double throttleGain = 0.4;         // throttle per m/s short of the wanted speed
    double landingReach = 1.25;        // jumps onto flat road aim this share of the gap past the lip ...
    double landingMargin = 5.0;        // ... plus this many metres
    double landingAim = 0.35;          // jumps onto a landing aim this share of the way down it
    double stopDistance = 1.0;         // m: at the end point within this, it holds still
};

class Autopilot : public engine::Behaviour {
public:
    // Drives the car along `line` (set before the behaviour first runs).
    std::shared_ptr<const DrivingLine> line;
    AutopilotSettings settings;

    // The speed the autopilot wants at each point of the line, m/s.
    static std::vector<double> speedPlan(const DrivingLine& line, const AutopilotSettings& settings);

    // Switches the autopilot of the player's car (the active object tagged "Player" with a vehicle
    // controller) on, with the line of the level in "level_number", or off, handing the car back
    // with the axes at rest. Without such a car, or a line for the level, nothing happens.
    static void engage(bool on);

    void start() override;
    void fixedUpdate() override;
    void onDisable() override;

private:
    std::vector<double> plan_;
    int nearest_ = 0;
    bool arrived_ = false;
};

}  // namespace game
