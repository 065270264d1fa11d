/*
 * Answers the static Time calls from one FrameClock shared by the whole process. Only the time
 * scale is set through here; the other values are read as they stand.
 */
#include "engine/time.h"

#include "engine/check.h"
#include "engine/frame_clock.h"
#include "engine/process_state.h"
#include "engine/trace.h"

namespace engine {

FrameClock& FrameClock::get() {
    static FrameClock clock;
    return clock;
}

namespace {
// Assigns over the clock in place, so references from get() stay valid across a reset.
const bool registered = ProcessState::add([] { FrameClock::get() = FrameClock{}; });
}

double Time::timeScale() { return FrameClock::get().timeScale; }

void Time::setTimeScale(double scale) {
    // NaN fails this comparison too.
    STUNT_CHECK(scale >= 0.0);
    // Setting the scale already in force leaves no trace line.
    if (FrameClock::get().timeScale == scale) return;
    FrameClock::get().timeScale = scale;
    Trace::emit("time", Trace::number(scale));
}

double Time::deltaTime() { return FrameClock::get().deltaTime; }
double Time::unscaledDeltaTime() { return FrameClock::get().unscaledDeltaTime; }
double Time::time() { return FrameClock::get().time; }
double Time::unscaledTime() { return FrameClock::get().unscaledTime; }
double Time::realtimeSinceStartup() { return FrameClock::get().realtime; }
double Time::fixedDeltaTime() { return FrameClock::get().fixedDeltaTime; }
std::int64_t Time::frameCount() { return FrameClock::get().frameCount; }

}  // namespace engine
