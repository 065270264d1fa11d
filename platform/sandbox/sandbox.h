// Sandbox: the shared core of the sandbox ad-network SDKs, the offline stand-ins for the networks'
// own SDKs.
//
// Every stand-in asks the sandbox how a load ends: from the network's script when it has one,
// otherwise by chance (fill probability and latency from the settings, per-ad-unit overrides
// first), drawn from the sandbox's own seeded generator so that runs repeat. A device without a
// network connection fills nothing. The sandbox is configured once per launch (the settings file
// loader calls configure()); tests configure it directly.
//
//     platform::sandbox::SandboxSettings s;
//     s.network(Network::AdMob).adUnits["bad-id"].fillProbability = 0.0;
//     platform::sandbox::Sandbox::configure(s);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sandbox/sandbox_settings.h"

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

}  // namespace platform::sandbox
