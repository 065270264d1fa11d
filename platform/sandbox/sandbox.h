// Sandbox: the shared core of the sandbox ad-network SDKs, the offline stand-ins for the networks'
// own SDKs.
//
// Every stand-in asks the sandbox how a load ends: from the network's script when it has one,
// otherwise by chance (fill probability and latency from the settings, per-ad-unit overrides
// first), drawn from the sandbox's own seeded generator so that runs repeat. A device without a
// network connection fills nothing. The sandbox is configured once per launch from the settings
// file (SandboxFileSettings below); tests configure it directly.
//
//     platform::sandbox::SandboxSettings s;
//     s.network(Network::AdMob).adUnits["bad-id"].fillProbability = 0.0;
//     platform::sandbox::Sandbox::configure(s);
//
//     platform::sandbox::SandboxFileSettings sandbox;
//     auto settings = platform::SettingsFile::load(path, sandbox.sections());
//     if (settings) { platform::SettingsFile::apply(*settings); sandbox.apply(); }
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sandbox/sandbox_settings.h"
#include "platform/settings_file.h"

namespace platform::sandbox {

// How one load ends and when (real seconds after the call).
struct LoadOutcome {
    bool fill = false;
    double latencySeconds = 0.0;
    std::string error;  // the failure text when fill is false
};

class Sandbox {
public:
    // Takes new settings; restarts the generator from the seed and every script from its start.
    static void configure(const SandboxSettings& settings);
    static const SandboxSettings& settings();

    // The outcome of the next load of adUnit on network: script, else chance. Loads on a device
    // without a network connection fail (after the drawn latency) with "Network unreachable".
    static LoadOutcome decideLoad(Network network, std::string_view adUnit);
    // Whether showing an ad of adUnit fails (its override's failShow).
    static bool showFails(Network network, std::string_view adUnit);

    // A number for each stand-in object, so records and the screen can tell objects apart.
    static int nextObjectId();
};

// The settings file's "networks" and "viewer" sections, read into this object while the file loads.
struct SandboxFileSettings {
    SandboxSettings networks;
    ViewerSettings viewer;

    // The readers for SettingsFile::load(); they write here, so this object must outlive the load.
    std::vector<SettingsSection> sections();
    // Hands both sections to the sandbox and its screen.
    void apply() const;
};

}  // namespace platform::sandbox
