// Runtime: the frame loop. It owns the world (objects, scenes, routines) and drives one frame per
// step() through a clock and a backend.
//
// One frame, in order:
//   1. the clock advances (a stalled frame counts as settings().maxDeltaTime on every clock,
//      real time included); main-thread posts and due real timers run (also while covered)
//   2. while the application is covered, the backend only reads its input and draws (what covers
//      the game is driven from there); no game frame runs
//   3. input is read (Escape going down presses the UI's back button); pending starts run
//   4. fixed physics steps, one per 0.02 s of scaled time: fixedUpdate, then the fixed-step hooks
//      by their order; the physics layer subscribes three (physics/physics_world.h):
//        kOrderVehicles (100)  cars turn their input into engine force, brakes and steering
//        kOrderWorldStep (200) the simulation advances one step
//        kOrderEvents (300)    trigger and collision events of that step reach the behaviours
//   5. pending starts (for behaviours switched on during the physics steps); update
//   6. routines resumed; scheduled calls
//   7. late update; GUI passes; rendering
//   8. end-of-frame routines; objects destroyed during the frame go; scene loads and unloads
//   9. the audio mix takes this frame's listener, time scale and sources (also while covered;
//      engine/audio.h)
//
// Headless runs use a VirtualClock that advances a fixed step per frame, so runs are exact and
// repeatable; while background work is in flight the headless runtime holds the clock (up to a
// real-time cap per frame) so that results arrive in the same frame every run.
//
//     engine::Runtime runtime({}, std::make_unique<engine::VirtualClock>(1.0 / 60.0));
//     engine::SceneManager::addToBuild(0, "Demo", buildDemo);
//     runtime.start(0);
//     while (!engine::Application::quitRequested()) runtime.step();
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"

namespace engine {

class World;

struct RuntimeSettings {
    double fixedStep = 0.02;                  // physics step, scaled seconds
    double maxDeltaTime = 1.0 / 3.0;          // longest frame the game sees, seconds (after a stall)
    int maxFixedStepsPerFrame = 17;           // physics steps one frame may run (0.333 s / 0.02 s)
    double backgroundWaitCap = 5.0;           // headless: longest real wait per frame for background work
    std::optional<std::uint32_t> randomSeed;  // none: seeded from the operating system
};

// The source of frame times.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since launch at the start of the current frame.
    virtual double now() const = 0;
    // Moves to the start of the next frame (virtual: one step; real: waits for the frame rate).
    virtual void advance() = 0;
    // Whether frames follow a virtual clock, which must not run ahead of background work.
    virtual bool isVirtual() const = 0;
};

class VirtualClock : public Clock {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : step_(step) {}
    double now() const override { return double(frames_) * step_; }
    void advance() override { ++frames_; }
    bool isVirtual() const override { return true; }

private:
    double step_;
    std::int64_t frames_ = 0;
};

// Wall-clock time, paced to Application::targetFrameRate().
class RealClock : public Clock {
public:
    RealClock();
    double now() const override { return now_; }
    void advance() override;
    bool isVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point launch_;
    double now_ = 0.0;
};

// Window, renderer and input of one way of running (windowed or headless). Both hooks run every
// frame, also while the application is covered.
class Backend {
public:
    virtual ~Backend() = default;
    // Writes this frame's input through the Input set* functions.
    virtual void pollInput() {}
    // A key of the player's keyboard goes down or up, from the backend's own events or from a
    // script, so both reach the game the same way. A backend with screens of its own over the game
    // (the window's tools and device screens) gives them the key first; by default it is the game's.
    virtual void key(Key key, bool down) { Input::setKey(key, down); }
    // Draws the frame: the main camera's view, the UI model, and what covers the game.
    virtual void render() {}
    // Asks for a PNG of the next frame drawn, written to `path` (a script's "screenshot FILE",
    // --screenshot at the end of a run). A backend that draws nothing returns false and writes
    // nothing; a picture that cannot be written is logged.
    virtual bool requestScreenshot(std::string path) {
        (void)path;
        return false;
    }
};

class Runtime {
public:
    // Resets the process state (a fresh launch). A null clock means a VirtualClock of 1/60 s,
    // a null backend draws nothing and reads no input.
    explicit Runtime(RuntimeSettings settings = {}, std::unique_ptr<Clock> clock = nullptr,
                     std::unique_ptr<Backend> backend = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* current();

    // Loads the first scene at once (before the first frame).
    void start(int buildIndex);
    // Runs one frame.
    void step();

    // Calls `hook` once per fixed step after fixedUpdate, with the step in seconds, until removed.
    // Hooks run by ascending `order`, hooks of equal order in the order they were added. A hook
    // added or removed by a hook takes effect from the next step. Ids are never reused, so
    // removing an id twice, or one of an earlier runtime, does nothing.
    using FixedStepHookId = std::uint64_t;
    FixedStepHookId addFixedStepHook(int order, std::function<void(double step)> hook);
    void removeFixedStepHook(FixedStepHookId id);

    const RuntimeSettings& settings() const { return settings_; }
    Clock& clock() { return *clock_; }
    Backend& backend() { return *backend_; }

private:
    void runFixedSteps();

    RuntimeSettings settings_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<World> world_;
    struct FixedStepHook {
        FixedStepHookId id;
        int order;
        std::function<void(double)> run;
    };
    std::vector<FixedStepHook> fixedStepHooks_;  // sorted by order, then id
    double fixedAccumulator_ = 0.0;
    double stalled_ = 0.0;  // clock seconds cut from stalled frames
    int logSink_ = 0;
};

}  // namespace engine
