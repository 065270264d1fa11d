/*
 * Passes a behaviour's routines and scheduled calls on to the World, with the behaviour itself as
 * their owner. One-shot and repeating calls share schedule() and differ in the period, which is 0
 * for a one-shot.
 */
#include "engine/behaviour.h"

#include "engine/world.h"

namespace engine {

void Behaviour::enabledChanged() { World::get().enabledChanged(*this); }

RoutineId Behaviour::startRoutine(Routine routine) { return World::get().startRoutine(*this, std::move(routine)); }
void Behaviour::stopRoutine(RoutineId id) { World::get().stopRoutine(*this, id); }
void Behaviour::stopAllRoutines() { World::get().stopRoutines(*this); }

void Behaviour::invoke(std::string name, double delay, std::function<void()> fn) {
    World::get().schedule(*this, std::move(name), delay, 0.0, std::move(fn));
}

void Behaviour::invokeRepeating(std::string name, double delay, double period, std::function<void()> fn) {
    // A period of 0 would be taken by schedule() as a one-shot call.
    STUNT_CHECK(period > 0.0);
    World::get().schedule(*this, std::move(name), delay, period, std::move(fn));
}

void Behaviour::cancelInvoke(std::string_view name) { World::get().cancelScheduled(*this, name, false); }
// True in the last place means calls of whatever name; the named overloads pass false.
void Behaviour::cancelInvoke() { World::get().cancelScheduled(*this, {}, true); }
bool Behaviour::isInvoking(std::string_view name) const { return World::get().isScheduled(*this, name, false); }
bool Behaviour::isInvoking() const { return World::get().isScheduled(*this, {}, true); }

}  // namespace engine
