/*
 * Keeps one process-wide device profile and answers package, reachability and link requests from
 * it. Configuring replaces the profile and pushes its platform kind and network state into the
 * engine, so both stay in step. An opened link is recorded and traced first; only then may it go
 * to the desktop's opener, if the profile permits it and the link passes the scheme check.
 */
#include "platform/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/trace.h"
#include "engine/web_request.h"

extern char** environ;

namespace platform {

namespace {

struct DeviceState {
    DeviceSettings settings;
    // Initialised from settings, so settings must stay declared above it. It can differ from
    // settings.network later, because setReachability() changes only this copy.
    Reachability reachability = settings.network;
    std::vector<std::string> links;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

void applyNetworkGate() { engine::WebRequest::setNetworkAvailable(state().reachability != Reachability::NotReachable); }

// Resetting the state alone would leave the engine's network gate at its old value, so the gate is
// applied again from the fresh defaults.
const bool registered = engine::ProcessState::add([] {
    state() = DeviceState{};
    applyNetworkGate();
});

// Only links a browser or store app is meant to handle leave the process.
bool isLaunchable(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        if (url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            })) {
            // Without the cast, bytes from 0x80 up, as in UTF-8 text, would be negative where char
            // is signed and count as control characters.
            return std::none_of(url.begin(), url.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
        }
    }
    return false;
}

void launchBrowser(const std::string& url) {
    // The URL is one argv entry of the opener, never a shell command line.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::Log::write("Device: cannot start xdg-open: " + std::string(std::strerror(error)));
        return;
    }
    // Reap the opener when it exits so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

void Device::configure(const DeviceSettings& settings) {
    state().settings = settings;
    engine::Application::setPlatform(settings.platform);
    setReachability(settings.network);
}

const DeviceSettings& Device::settings() { return state().settings; }

Reachability Device::reachability() { return state().reachability; }

void Device::setReachability(Reachability reachability) {
    state().reachability = reachability;
    applyNetworkGate();
}

engine::Status Device::packageInfo(std::string_view package) {
    const DeviceState& s = state();
    if (s.settings.platform != engine::PlatformKind::Android) {
        return engine::fail("no package manager on this platform");
    }
    if (s.settings.currentActivity.empty()) return engine::fail("no current activity");
    // An empty name fails even when the profile's own identifier is empty too.
    if (!package.empty() && (package == s.settings.packageIdentifier ||
                             std::find(s.settings.installedPackages.begin(), s.settings.installedPackages.end(),
                                       package) != s.settings.installedPackages.end())) {
        return engine::done();
    }
    return engine::fail("NameNotFoundException: " + std::string(package));
}

void Device::openUrl(std::string_view url) {
    DeviceState& s = state();
    s.links.emplace_back(url);
    engine::Trace::emit("link", url);
    // Passes the recorded copy because the opener needs a null-terminated string, which a
    // string_view does not promise.
    if (s.settings.launchBrowser && isLaunchable(url)) launchBrowser(s.links.back());
}

const std::vector<std::string>& Device::linksOpened() { return state().links; }

}  // namespace platform
