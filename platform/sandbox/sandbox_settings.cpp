/*
 * Copies the "networks" and "viewer" sections from JSON readers into the settings structs,
 * checking ranges on the way. Values are written straight into the output, which starts with the
 * structs' defaults. Each network's object passes through readNetwork(), which hands its ad units
 * to readOverride(), and problems are reported to the reader, not returned.
 */
#include "platform/sandbox/sandbox_settings.h"

#include <limits>

#include "platform/json_fields.h"

namespace platform::sandbox {

namespace {

constexpr double unbounded = std::numeric_limits<double>::max();

// The optionals are set only when their key is present, because an empty one means the network's
// own value applies. A "fill" of 0 is therefore an override that never fills, not a missing one.
void readOverride(JsonFields& unit, AdUnitOverride& out) {
    if (unit.has("fill")) {
        double fill = 0.0;
        unit.field("fill", fill, 0.0, 1.0);
        out.fillProbability = fill;
    }
    if (unit.has("latency")) {
        double latency = 0.0;
        unit.field("latency", latency, 0.0, unbounded);
        out.latencySeconds = latency;
    }
    unit.field("failShow", out.failShow);
}

void readNetwork(JsonFields& net, NetworkSettings& out) {
    net.field("fill", out.fillProbability, 0.0, 1.0)
        .field("latencyMin", out.minLatencySeconds, 0.0, unbounded)
        .field("latencyMax", out.maxLatencySeconds, 0.0, unbounded)
        .field("refetchSeconds", out.refetchSeconds, 0.0, unbounded)
        .field("supported", out.supported)
        .field("noFillError", out.noFillError);
    // Compares the final values, defaults included: "latencyMin": 2 on its own is refused, since
    // latencyMax is still 1.5.
    if (net.ok() && out.maxLatencySeconds < out.minLatencySeconds) {
        net.fail("latencyMax", "must not be below latencyMin");
    }
    net.entries("adUnits",
                [&](std::string_view id, JsonFields& unit) { readOverride(unit, out.adUnits[std::string(id)]); });
    if (net.has("script")) {
        std::vector<ScriptedLoad> script;
        net.objects("script", [&](JsonFields& step, std::size_t) {
            ScriptedLoad load;
            step.field("fill", load.fill)
                .field("latency", load.latencySeconds, 0.0, unbounded)
                .field("error", load.error);
            script.push_back(load);
        });
        // Assigned even when the list is empty, so an empty script is distinct from an absent one.
        out.script = std::move(script);
    }
}

}  // namespace

void readSandboxSettings(JsonFields& networks, SandboxSettings& out) {
    // The lower bound 0.001 keeps the video length and the display scale above zero, as their
    // fields require.
    networks.field("seed", out.seed)
        .field("rewardedVideoSeconds", out.rewardedVideoSeconds, 0.001, unbounded)
        .field("pixelsPerDisplayUnit", out.pixelsPerDisplayUnit, 0.001, unbounded)
        .field("rewardType", out.rewardType)
        .field("rewardAmount", out.rewardAmount)
        .field("advertiserId", out.advertiserId);
    networks.object("nativeAd", [&](JsonFields& native) {
        NativeAdContent& c = out.nativeAd;
        native.field("advertiserName", c.advertiserName)
            .field("socialContext", c.socialContext)
            .field("body", c.body)
            .field("sponsoredLabel", c.sponsoredLabel)
            .field("callToAction", c.callToAction)
            .field("adChoicesLink", c.adChoicesLink);
    });
    // Walks the shared network table, so a network added there gets its settings object read under
    // its settingsName.
    for (Network n : allNetworks) {
        networks.object(networkName(n), [&](JsonFields& net) { readNetwork(net, out.network(n)); });
    }
}

void readViewerSettings(JsonFields& viewer, ViewerSettings& out) {
    viewer
        .choice("action", out.action,
                {{"close", ViewerAction::Close},
                 {"complete", ViewerAction::Complete},
                 {"skip", ViewerAction::Skip},
                 {"none", ViewerAction::None}})
        .field("after", out.afterSeconds, 0.0, unbounded);
}

}  // namespace platform::sandbox
