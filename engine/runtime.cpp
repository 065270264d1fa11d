#include "engine/runtime.h"

#include <algorithm>
#include <random>
#include <thread>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/background.h"
#include "engine/check.h"
#include "engine/frame_clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/process_state.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

namespace {
Runtime* currentRuntime = nullptr;
}

RealClock::RealClock() : launch_(std::chrono::steady_clock::now()) {}

void RealClock::advance() {
    using namespace std::chrono;
    const int fps = Application::targetFrameRate();
    if (fps > 0) {
        const auto frameStart = launch_ + duration_cast<steady_clock::duration>(duration<double>(now_));
        std::this_thread::sleep_until(frameStart + duration_cast<steady_clock::duration>(duration<double>(1.0 / fps)));
    }
    now_ = duration<double>(steady_clock::now() - launch_).count();
}

Runtime::Runtime(RuntimeSettings settings, std::unique_ptr<Clock> clock, std::unique_ptr<Backend> backend)
    : settings_(settings),
      clock_(clock ? std::move(clock) : std::make_unique<VirtualClock>()),
      backend_(backend ? std::move(backend) : std::make_unique<Backend>()) {
    STUNT_CHECK(currentRuntime == nullptr);
    ProcessState::resetAll();
    currentRuntime = this;
    Random::seed(settings_.randomSeed ? *settings_.randomSeed : std::random_device{}());
    FrameClock::get().fixedDeltaTime = settings_.fixedStep;
    FrameClock::get().realtime = clock_->now();
    world_ = std::make_unique<World>();
    logSink_ = Log::addSink([](std::string_view line) { Trace::emit("log", line); });
}

Runtime::~Runtime() {
    Log::removeSink(logSink_);
    world_.reset();
    Audio::close();
    currentRuntime = nullptr;
}

Runtime* Runtime::current() { return currentRuntime; }

void Runtime::start(int buildIndex) { world_->loadNow(buildIndex, LoadMode::Single); }

Runtime::FixedStepHookId Runtime::addFixedStepHook(int order, std::function<void(double)> hook) {
    // Process-wide, so an id of an earlier runtime never names a hook of this one.
    static FixedStepHookId nextId = 1;
    const FixedStepHookId id = nextId++;
    const auto place = std::upper_bound(fixedStepHooks_.begin(), fixedStepHooks_.end(), order,
                                        [](int o, const FixedStepHook& h) { return o < h.order; });
    fixedStepHooks_.insert(place, FixedStepHook{id, order, std::move(hook)});
    return id;
}

void Runtime::removeFixedStepHook(FixedStepHookId id) {
    std::erase_if(fixedStepHooks_, [id](const FixedStepHook& h) { return h.id == id; });
}

void Runtime::step() {
    FrameClock& frame = FrameClock::get();
    // Headless: background work started last frame finishes before this frame's time is taken.
    if (clock_->isVirtual() && Background::inFlight() > 0) Background::waitIdle(settings_.backgroundWaitCap);
    const double before = clock_->now();
    clock_->advance();
    const double measured = clock_->now() - before;
    const double elapsed = std::min(measured, settings_.maxDeltaTime);
    // A stall counts as one long frame on every clock, so real-time waits, timers and scripts keep
    // to what the game has shown rather than run ahead of it.
    stalled_ += measured - elapsed;
    frame.realtime = clock_->now() - stalled_;

    MainThread::runPending();
    if (Application::isCovered()) {
        // Another screen is in front: no game frame; the frame's times stay at zero.
        frame.deltaTime = frame.unscaledDeltaTime = 0.0;
        backend_->pollInput();
        backend_->render();
        Audio::endFrame();
        return;
    }

    ++frame.frameCount;
    frame.unscaledDeltaTime = elapsed;
    frame.deltaTime = elapsed * frame.timeScale;
    frame.unscaledTime += frame.unscaledDeltaTime;
    frame.time += frame.deltaTime;

    backend_->pollInput();
    Input::beginFrame();
    if (Input::keyDown(Key::Escape)) Ui::pressBack();
    world_->runStarts();
    runFixedSteps();
    world_->runStarts();
    world_->runUpdates();
    world_->resumeRoutines();
    world_->runScheduled();
    world_->runLateUpdates();
    world_->runGui();
    backend_->render();
    world_->resumeEndOfFrameRoutines();
    world_->destroyPending();
    world_->applySceneChanges();
    Audio::endFrame();
}

void Runtime::runFixedSteps() {
    FrameClock& frame = FrameClock::get();
    fixedAccumulator_ += frame.deltaTime;
    const double frameDelta = frame.deltaTime;
    int steps = 0;
    // A small tolerance so that 0.02 s frames of accumulated rounding still step every frame.
    while (fixedAccumulator_ + 1e-9 >= settings_.fixedStep && steps < settings_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= settings_.fixedStep;
        ++steps;
        // Inside a physics step, deltaTime is the fixed step, as behaviours expect there.
        frame.deltaTime = settings_.fixedStep;
        world_->runFixedUpdates();
        // A copy: a hook may add or remove hooks.
        const auto hooks = fixedStepHooks_;
        for (const auto& hook : hooks) hook.run(settings_.fixedStep);
    }
    if (steps == settings_.maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, settings_.fixedStep);
    frame.deltaTime = frameDelta;
}

}  // namespace engine
