/*
 * Stores what each co_await waits for in the routine's own promise, stamped with the current
 * frame, then suspends; time waits become absolute deadlines. A child routine instead runs at
 * once, and its parent parks only if the child is still unfinished.
 */
#include "engine/routine.h"

#include "engine/time.h"

namespace engine {

namespace {
RoutineWait waitOf(RoutineWait::Kind kind, double until = 0.0) {
    return RoutineWait{kind, until, Time::frameCount(), {}};
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    // Awaiting 2.5 seconds at time 10.0 stores 12.5.
    wait = waitOf(RoutineWait::Kind::Scaled, Time::time() + w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = waitOf(RoutineWait::Kind::Real, Time::realtimeSinceStartup() + w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = waitOf(RoutineWait::Kind::Frame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = waitOf(RoutineWait::Kind::EndOfFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(const WaitUntil& w) { return waitFor(w.condition); }

std::suspend_always Routine::promise_type::waitFor(std::function<bool()> condition) {
    wait = waitOf(RoutineWait::Kind::Condition);
    wait.condition = std::move(condition);
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child)};
}

bool Routine::promise_type::ChildAwaiter::await_suspend(Handle parent) {
    Handle handle = child.handle_;
    handle.resume();
    // A child that threw is done too; false lets the parent carry on at once into await_resume.
    if (handle.done()) return false;
    parent.promise().wait = waitOf(RoutineWait::Kind::Child);
    parent.promise().child = handle;
    return true;
}

void Routine::promise_type::ChildAwaiter::await_resume() {
    // Final suspend keeps the finished child's frame alive, so its promise can still be read here.
    if (auto error = child.handle_.promise().error) std::rethrow_exception(error);
}

}  // namespace engine
