// Analytics: stand-ins for the two analytics services the game reports to, the Facebook SDK's app
// events and Flurry.
//
// Each event a service accepts is recorded as an AnalyticsEvent: kept in memory (Analytics::events,
// for tests and tools), appended as one JSON line to "analytics.jsonl" in the persistent data
// folder, and emitted as the trace line "analytics <service> <name> <value>". The lines of a frame
// reach the file together at the start of the next frame (which runs while the game is covered,
// too) and when the launch ends, at exit included. The Facebook SDK
// must be initialised first: init() completes in a later frame, and events or activations asked
// for before that are refused with a log line, as the real SDK refuses them. Flurry events carry no
// value and are recorded with value 0.
//
//     platform::FacebookSdk::init([] { platform::FacebookSdk::activateApp(); });
//     if (platform::FacebookSdk::isInitialized()) platform::FacebookSdk::logAppEvent("Level-1", 1.0);
//     platform::FlurryAnalytics::logEvent("Level Fail");
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AnalyticsSettings {
    std::string facebookAppId = "";  // the Facebook SDK's first app identifier until setAppId
    double facebookInitSeconds = 0;  // real seconds until init() completes; 0 = the next frame
};

struct AnalyticsEvent {
    std::string service;  // "facebook" or "flurry"
    std::string name;
    double value;  // the app event's value; 0 for Flurry events and activations
    double time;   // engine::Time::realtimeSinceStartup() when logged, seconds
};

class FacebookSdk {
public:
    static void configure(const AnalyticsSettings& settings);

    static bool isInitialized();
    // Starts initialisation; onInitComplete runs in a later frame once the SDK is initialised.
    static void init(std::function<void()> onInitComplete);
    // Records the activation event "fb_mobile_activate_app".
    static void activateApp();
    static void logAppEvent(std::string_view name, double value);
    // Replaces the first app identifier of the SDK's settings.
    static void setAppId(std::string_view id);
    static const std::string& appId();
};

class FlurryAnalytics {
public:
    static void start(std::string_view androidKey, std::string_view iosKey);
    static bool isStarted();
    // The keys start() was given; "" before it.
    static const std::string& androidKey();
    static const std::string& iosKey();
    static void logEvent(std::string_view name);
};

class Analytics {
public:
    // The JSON-lines file of the persistent data folder every event is appended to.
    static constexpr std::string_view fileName = "analytics.jsonl";

    // Everything both services recorded since launch, in order.
    static const std::vector<AnalyticsEvent>& events();
};

}  // namespace platform
