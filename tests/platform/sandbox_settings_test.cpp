// The "networks" and "viewer" sections of the settings file: every key read into its field, and
// a wrong key, type or range refused with the key's path.
#include <gtest/gtest.h>

#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/sandbox.h"
#include "platform/settings_file.h"

namespace {

using namespace platform::sandbox;

// Reads a whole settings file with the sandbox's sections, as the game does at launch.
engine::Status read(std::string_view text, SandboxSettings& networks, ViewerSettings& viewer) {
    // The readers from sections() fill this object while parse runs, so it is made first and its
    // fields are copied out only afterwards.
    SandboxFileSettings sandbox;
    auto settings = platform::SettingsFile::parse(text, "settings.json", sandbox.sections());
    // A refused document returns before the copies below, so the caller's two objects keep the
    // values they came with.
    if (!settings) return engine::fail(settings.error());
    networks = sandbox.networks;
    viewer = sandbox.viewer;
    return engine::done();
}

// Many keys land in fields of another name: "fill" goes to fillProbability, "latencyMin" to
// minLatencySeconds, "after" to afterSeconds. Some keys and networks are left out on purpose, to
// check that they stay at their defaults.
TEST(SandboxSettingsFile, ReadsEveryNetworkItsOverridesAndScriptAndTheViewer) {
    SandboxSettings networks;
    ViewerSettings viewer;
    const engine::Status status = read(R"({
        "networks": {
            "seed": 42, "rewardedVideoSeconds": 8, "rewardType": "cash", "rewardAmount": 5,
            "nativeAd": { "advertiserName": "Test Motors" },
            "admob": { "fill": 0.25, "latencyMin": 0.1, "latencyMax": 0.4, "noFillError": "No fill.",
                       "adUnits": { "ca-bad": { "fill": 0, "latency": 0.05 }, "ca-broken": { "failShow": true } } },
            "unityads": { "supported": false, "refetchSeconds": 5 },
            "applovin": { "script": [ { "fill": true, "latency": 0.3 }, { "fill": false, "error": "gone" } ] }
        },
        "viewer": { "action": "skip", "after": 1.5 }
    })",
                                       networks, viewer);
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(networks.seed, 42u);
    EXPECT_EQ(networks.rewardedVideoSeconds, 8.0);
    EXPECT_EQ(networks.rewardType, "cash");
    EXPECT_EQ(networks.rewardAmount, 5);
    EXPECT_EQ(networks.nativeAd.advertiserName, "Test Motors");
    // The document's nativeAd gives only the advertiser name. The expected text comes from a fresh
    // NativeAdContent instead of a literal, so this checks that the default is kept, whatever it
    // says.
    EXPECT_EQ(networks.nativeAd.callToAction, NativeAdContent{}.callToAction);

    const NetworkSettings& admob = networks.network(Network::AdMob);
    EXPECT_EQ(admob.fillProbability, 0.25);
    EXPECT_EQ(admob.minLatencySeconds, 0.1);
    EXPECT_EQ(admob.maxLatencySeconds, 0.4);
    EXPECT_EQ(admob.noFillError, "No fill.");
    ASSERT_EQ(admob.adUnits.size(), 2u);
    // An ad unit's fill is optional, and an explicit 0 is a value: an empty optional would not
    // equal 0.0. The unit ca-broken, which has no fill key, must stay empty instead.
    EXPECT_EQ(admob.adUnits.at("ca-bad").fillProbability, 0.0);
    EXPECT_EQ(admob.adUnits.at("ca-bad").latencySeconds, 0.05);
    EXPECT_FALSE(admob.adUnits.at("ca-bad").failShow);
    EXPECT_FALSE(admob.adUnits.at("ca-broken").fillProbability.has_value());
    EXPECT_TRUE(admob.adUnits.at("ca-broken").failShow);

    EXPECT_FALSE(networks.network(Network::UnityAds).supported);
    EXPECT_EQ(networks.network(Network::UnityAds).refetchSeconds, 5.0);
    const auto& script = networks.network(Network::AppLovin).script;
    // The script is an optional list that is dereferenced below, so its presence has to be certain
    // first. Entries keep the order of the JSON array.
    ASSERT_TRUE(script.has_value());
    ASSERT_EQ(script->size(), 2u);
    EXPECT_TRUE((*script)[0].fill);
    EXPECT_EQ((*script)[0].latencySeconds, 0.3);
    EXPECT_FALSE((*script)[1].fill);
    EXPECT_EQ((*script)[1].error, "gone");
    // Chartboost is absent from the document, so its script stays unset rather than becoming an
    // empty list.
    EXPECT_FALSE(networks.network(Network::Chartboost).script.has_value());

    EXPECT_EQ(viewer.action, ViewerAction::Skip);
    EXPECT_EQ(viewer.afterSeconds, 1.5);
}

TEST(SandboxSettingsFile, FaultsAreRefusedWithTheKeyTheyAreAt) {
    struct Case {
        const char* document;
        const char* error;
    };
    // Each document holds one fault, and the whole message is compared. A network's fill is a
    // number from 0 to 1, but fill in a script entry is a boolean, so 1 is refused there. With
    // latencyMin 2 and latencyMax 1 the message lands on latencyMax.
    const Case cases[] = {
        {R"({"networks": {"admob": {"fil": 0.5}}})", "settings.json: networks.admob.fil: unknown key"},
        {R"({"networks": {"facebook": {}}})", "settings.json: networks.facebook: unknown key"},
        {R"({"networks": {"chartboost": {"fill": "high"}}})",
         "settings.json: networks.chartboost.fill: expected a number"},
        {R"({"networks": {"chartboost": {"fill": 1.5}}})",
         "settings.json: networks.chartboost.fill: expected a number from 0 to 1"},
        {R"({"networks": {"startapp": {"latencyMin": 2, "latencyMax": 1}}})",
         "settings.json: networks.startapp.latencyMax: must not be below latencyMin"},
        {R"({"networks": {"admob": {"adUnits": {"x": {"failshow": true}}}}})",
         "settings.json: networks.admob.adUnits.x.failshow: unknown key"},
        {R"({"networks": {"ironsource": {"script": [{"fill": 1}]}}})",
         "settings.json: networks.ironsource.script[0].fill: expected true or false"},
        {R"({"viewer": {"action": "watch"}})",
         "settings.json: viewer.action: expected one of close, complete, skip, none"},
        {R"({"viewers": {}})", "settings.json: viewers: unknown key"},
    };
    for (const Case& c : cases) {
        SandboxSettings networks;
        ViewerSettings viewer;
        const engine::Status status = read(c.document, networks, viewer);
        EXPECT_FALSE(status) << c.document;
        EXPECT_EQ(status.error(), c.error) << c.document;
    }
}

TEST(SandboxSettingsFile, AppliedSectionsReachTheSandboxAndTheViewer) {
    SandboxFileSettings sandbox;
    auto settings = platform::SettingsFile::parse(
        R"({"device": {"network": "wifi"}, "networks": {"seed": 9}, "viewer": {"action": "none"}})", "settings.json",
        sandbox.sections());
    ASSERT_TRUE(settings) << settings.error();
    // Takes no argument: it hands on what parse left in this object, and the static accessors
    // below then return it.
    sandbox.apply();
    EXPECT_EQ(Sandbox::settings().seed, 9u);
    EXPECT_EQ(AdScreen::viewer().action, ViewerAction::None);
}

}  // namespace
