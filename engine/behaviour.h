// Behaviour: a component with lifecycle hooks, routines and scheduled calls.
//
// Hooks are public virtual functions, each optional. The engine notices which frame hooks a kind
// overrides (update, lateUpdate, fixedUpdate, onGui) and calls only those, so an idle behaviour
// costs nothing per frame. Order of calls:
//
//   awake        once, when the behaviour first exists on an active object (for objects built by
//                a scene builder or a template: after the whole build, in creation order)
//   onEnable     after awake, and whenever the behaviour or its object is switched back on
//   start        once, before the first frame hook: at the start of the next frame, or before the
//                update hooks when the behaviour was switched on during the physics steps
//   fixedUpdate  per physics step (0.02 s of scaled time)       } only while enabled, its object
//   update, lateUpdate, onGui   per frame, in that order        } active, and after start
//   onDisable    when the behaviour or its object is switched off, and before onDestroy
//   onDestroy    once, when the object is destroyed (at the end of the frame that asked for it)
//
// onTriggerEnter / onTriggerExit / onCollisionEnter come from the physics layer after each physics
// step (physics/collider.h says who hears what); onApplicationPause when the application is
// covered (true) and uncovered (false).
//
// Routines stop when the object is deactivated or destroyed (not when only the behaviour is
// disabled). Scheduled calls run in scaled time, keep running while the object is switched off,
// and end when it is destroyed; calls scheduled from its onDisable or onDestroy then never run.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {

class Behaviour : public Component {
public:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGui() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Object& /*other*/) {}
    virtual void onTriggerExit(Object& /*other*/) {}
    virtual void onCollisionEnter(Object& /*other*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}

    // Starts a routine: it runs at once until its first wait. On an inactive object nothing starts
    // and 0 is returned.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls fn once after `delay` scaled seconds, under `name` (for cancelInvoke / isInvoking).
    void invoke(std::string name, double delay, std::function<void()> fn);
    // Calls fn after `delay` and then every `period` scaled seconds (period > 0).
    void invokeRepeating(std::string name, double delay, double period, std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    // Which frame hooks a kind overrides (bits of FrameHook), filled in by Object::addComponent.
    unsigned frameHooks() const { return frameHooks_; }

private:
    friend class Object;
    friend class World;
    void enabledChanged() override;

    // First, beside the vtable pointer: the frame loop reads it for every behaviour it passes.
    bool live_ = false;  // frame hooks run: started, enabled, object active, not destroyed
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
    bool startQueued_ = false;
    unsigned frameHooks_ = 0;
    std::array<int, 4> hookSlots_{-1, -1, -1, -1};  // positions in the world's per-hook lists
};

// Bits of Behaviour::frameHooks().
enum FrameHook : unsigned {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookGui = 1u << 3,
};

// The frame hooks T overrides. &T::update names Behaviour::update unless T (or a base between
// them) declares its own.
template <typename T>
constexpr unsigned frameHooksOf() {
    using Base = void (Behaviour::*)();
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Base>) hooks |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), Base>) hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Base>) hooks |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGui), Base>) hooks |= kHookGui;
    return hooks;
}

}  // namespace engine
