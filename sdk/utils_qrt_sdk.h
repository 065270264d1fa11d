// UtilsQrtSdk: the SDK's debug-log gate, the connectivity test, and typed wrappers over the
// persistent key-value store (engine::Prefs).
//
// Booleans are stored as integers 1 and 0, and only 1 reads back as true. All static; main
// thread only.
//
//     UtilsQrtSdk::Log("Setting Data for Parsing.");   // written only in debug mode
//     if (UtilsQrtSdk::isRated()) ...
#pragma once

#include <string>
#include <string_view>

class UtilsQrtSdk {
public:
    // When true, Log() forwards to the platform log. Set from setConfig's debug-mode argument.
    static bool isDebugOn;
    // Store key of the app-rated flag.
    static const std::string appRateKey;

    // Writes msg to the platform log only in debug mode.
    static void Log(std::string_view msg);

    // The device reports the network reachable (carrier data or local-area network). Sends
    // nothing; a Wi-Fi without a route to the internet still counts as connected.
    static bool isInternetConnected();

    static bool getBooleanValue(std::string_view name);  // stored integer equals 1
    static void setBooleanValue(std::string_view name, bool value);
    static std::string getStringValue(std::string_view name);  // absent: ""
    static void setStringValue(std::string_view name, std::string_view value);
    static int getIntValue(std::string_view name);  // absent: 0
    static void setIntValue(std::string_view name, int value);

    static void setAdID(std::string_view adName, std::string_view adID);
    static std::string getAdID(std::string_view adName);

    static bool isRated();
    static void setRating();
};
