// Hand-off to the main thread, and timers in real time.
//
// MainThread::post() may be called from any thread; the function runs on the main thread at the
// start of a later frame (also while the application is covered). It is how workers deliver
// results and how platform stand-ins deliver callbacks "in a later frame, never inside the call".
//
// RealTimer::after() runs a function on the main thread once the given real (unscaled) seconds
// have passed, never inside the call that set it, and keeps running while the application is
// covered or the time scale is 0.
#pragma once

#include <functional>

namespace engine {

class MainThread {
public:
    static void post(std::function<void()> fn);
    // The runtime's part: runs the posts and the due real timers, at the start of a frame.
    static void runPending();
};

class RealTimer {
public:
    using Id = int;
    // Delay in real seconds (>= 0; 0 means the next frame). Returns an id for cancel().
    static Id after(double seconds, std::function<void()> fn);
    // Cancelling an id that already ran or was cancelled does nothing.
    static void cancel(Id id);
};

}  // namespace engine
