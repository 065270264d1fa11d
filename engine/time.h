// Time: the global time scale and the frame clocks, as the frame loop keeps them.
//
// Scaled time runs at timeScale() (0 allowed: scaled waits and physics stand still); unscaled
// time is the frame clock itself; realtimeSinceStartup() is the clock's reading since launch
// (the virtual clock in headless runs, so headless runs are exact and repeatable), without the
// part of any stalled frame beyond the longest frame the game sees (a slow machine's scene load
// does not put real-time waits and scripts ahead of the screen). All values are seconds.
// Everything is read on the main thread.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static double timeScale();
    // Scale >= 0; 1 is normal speed.
    static void setTimeScale(double scale);

    static double deltaTime();          // scaled length of this frame
    static double unscaledDeltaTime();  // real length of this frame
    static double time();               // scaled total since launch
    static double unscaledTime();       // unscaled total of frame times since launch
    static double realtimeSinceStartup();
    static double fixedDeltaTime();    // the fixed physics step, in scaled seconds
    static std::int64_t frameCount();  // frames begun since launch (1 in the first frame)
};

}  // namespace engine
