/*
 * Holds the settings, the random generator, the script positions and the object counter that the
 * sandbox SDKs share. A load's outcome comes from the network's script or from two draws, and a
 * missing connection then turns a fill into a failure. File settings reach this state through
 * SandboxFileSettings: its readers fill the object first, and apply() passes the result on.
 */
#include "platform/sandbox/sandbox.h"

#include <random>

#include "engine/process_state.h"
#include "platform/device.h"
#include "platform/sandbox/ad_screen.h"

namespace platform::sandbox {

namespace {

struct SandboxState {
    SandboxSettings settings;
    std::mt19937 generator{SandboxSettings{}.seed};
    std::array<std::size_t, networkCount> scriptPosition{};
    int lastObjectId = 0;
};

SandboxState& state() {
    static SandboxState s;
    return s;
}

// Replaces the whole state, so settings, generator, script positions and object numbers all return
// to their initial values.
const bool registered = engine::ProcessState::add([] { state() = SandboxState{}; });

// A draw in [0, 1) from the 32 raw bits, so the sequence does not depend on the library's
// distributions.
double draw() { return static_cast<double>(state().generator()) / 4294967296.0; }

}  // namespace

// Leaves lastObjectId alone, so objects made before and after a new configuration still have
// different numbers.
void Sandbox::configure(const SandboxSettings& settings) {
    SandboxState& s = state();
    s.settings = settings;
    s.generator.seed(settings.seed);
    s.scriptPosition.fill(0);
}

const SandboxSettings& Sandbox::settings() { return state().settings; }

LoadOutcome Sandbox::decideLoad(Network network, std::string_view adUnit) {
    SandboxState& s = state();
    const NetworkSettings& net = s.settings.network(network);
    LoadOutcome outcome;
    if (net.script) {
        std::size_t& position = s.scriptPosition[static_cast<std::size_t>(network)];
        if (position < net.script->size()) {
            const ScriptedLoad& step = (*net.script)[position++];
            outcome = {step.fill, step.latencySeconds, step.fill ? std::string() : step.error};
        } else {
            // A script does not start over or fall back to chance: once its steps are used up,
            // further loads fail with zero latency.
            outcome = {false, 0.0, "Scripted outcomes exhausted"};
        }
    } else {
        // Both draws are made for every load, so one override does not shift the others' luck.
        const double fillDraw = draw();
        const double latencyDraw = draw();
        double fill = net.fillProbability;
        // Scales the draw to the network's range: with 0.3 and 1.5, a draw of 0.25 gives 0.3 +
        // 0.25 * 1.2 = 0.6 seconds.
        double latency = net.minLatencySeconds + latencyDraw * (net.maxLatencySeconds - net.minLatencySeconds);
        if (auto it = net.adUnits.find(adUnit); it != net.adUnits.end()) {
            if (it->second.fillProbability) fill = *it->second.fillProbability;
            if (it->second.latencySeconds) latency = *it->second.latencySeconds;
        }
        // The draw is below 1, so a probability of 1 fills each time and 0 never does.
        outcome.fill = fillDraw < fill;
        outcome.latencySeconds = latency;
        if (!outcome.fill) outcome.error = net.noFillError;
        if (!net.supported) outcome = {false, latency, "SDK not available on this device"};
    }
    // Applies to scripted fills too, whose step is already used up. A load that failed anyway
    // keeps its own error.
    if (outcome.fill && Device::reachability() == Reachability::NotReachable) {
        outcome = {false, outcome.latencySeconds, "Network unreachable"};
    }
    return outcome;
}

bool Sandbox::showFails(Network network, std::string_view adUnit) {
    const NetworkSettings& net = state().settings.network(network);
    auto it = net.adUnits.find(adUnit);
    return it != net.adUnits.end() && it->second.failShow;
}

int Sandbox::nextObjectId() { return ++state().lastObjectId; }

std::vector<SettingsSection> SandboxFileSettings::sections() {
    return {{"networks", [this](JsonFields& f) { readSandboxSettings(f, networks); }},
            {"viewer", [this](JsonFields& f) { readViewerSettings(f, viewer); }}};
}

void SandboxFileSettings::apply() const {
    Sandbox::configure(networks);
    AdScreen::setViewer(viewer);
}

}  // namespace platform::sandbox
