/*
 * Keeps the application-wide settings in one state object that a process-state reset replaces with
 * defaults. Covers are counted, and the count mutes the listener and drives the world's pause
 * broadcasts.
 */
#include "engine/application.h"

#include <algorithm>

#include "engine/check.h"
#include "engine/process_state.h"
#include "engine/trace.h"
#include "engine/world.h"

namespace engine {

namespace {
struct ApplicationState {
    bool quitRequested = false;
    int targetFrameRate = 60;
    float listenerVolume = 1.0f;
    PlatformKind platform = PlatformKind::Android;
    bool screenNeverSleeps = false;
    int covers = 0;
};

// Built on first use, so it does not depend on the order in which source files initialise their
// statics.
ApplicationState& state() {
    static ApplicationState s;
    return s;
}

const bool registered = ProcessState::add([] { state() = ApplicationState{}; });
}  // namespace

void Application::quit() { state().quitRequested = true; }
bool Application::quitRequested() { return state().quitRequested; }

int Application::targetFrameRate() { return state().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }

// Muting leaves the stored volume alone, so it applies again once the last cover goes.
float Application::listenerVolume() { return state().covers > 0 ? 0.0f : state().listenerVolume; }
void Application::setListenerVolume(float volume) {
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    // Compares the clamped value: asking for 1.5 at full volume emits no trace.
    if (state().listenerVolume == clamped) return;
    state().listenerVolume = clamped;
    Trace::emit("volume", Trace::number(clamped));
}

PlatformKind Application::platform() { return state().platform; }
void Application::setPlatform(PlatformKind kind) { state().platform = kind; }

bool Application::screenNeverSleeps() { return state().screenNeverSleeps; }
void Application::setScreenNeverSleeps(bool on) { state().screenNeverSleeps = on; }

bool Application::isCovered() { return state().covers > 0; }

void Application::cover() {
    // Only the step from 0 to 1 broadcasts, so two nested covers pause once and the second uncover
    // resumes. The count rises even without a world.
    if (state().covers++ == 0 && World::current()) World::current()->broadcastPause(true);
}

void Application::uncover() {
    STUNT_CHECK(state().covers > 0);
    if (--state().covers == 0 && World::current()) World::current()->broadcastPause(false);
}

}  // namespace engine
