// Device: the profile of the phone the game runs on, and its bridge to the operating system.
//
// The profile comes from the settings file (see settings_file.h): which platform the game believes
// it runs on, the application's own identity, the packages installed beside it, the network
// reachability and the current activity. The bridge answers the package-manager look-up, reports
// reachability and opens links. Opening a link never leaves the process unless launchBrowser is set
// (windowed runs only): every link is recorded, so tests, traces ("link <url>") and the windowed
// backend can show what the game opened.
//
//     platform::Device::configure(settings.device);
//     if (platform::Device::packageInfo("com.example.game")) ...   // installed
//     platform::Device::openUrl("market://details?id=com.example.game");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/application.h"
#include "engine/result.h"

namespace platform {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

struct DeviceSettings {
    engine::PlatformKind platform = engine::PlatformKind::Android;  // "android" | "desktop"
    std::string packageIdentifier = "com.marquon.stuntcar";         // the application's own package
    std::string productName = "Stunt Car Extreme";
    std::string developerName = "Marquon Games";
    std::vector<std::string> installedPackages;                         // other packages on the device
    Reachability network = Reachability::ViaLocalAreaNetwork;           // "none" | "carrier" | "wifi"
    std::string currentActivity = "com.marquon.stuntcar.MainActivity";  // "" = no current activity
    bool launchBrowser = false;     // windowed only: really open http, https and market links
    int screenHeightPixels = 1920;  // height of the phone's screen, pixels (> 0)
};

class Device {
public:
    // Takes a new profile; also sets engine::Application's platform kind and the network gate.
    static void configure(const DeviceSettings& settings);
    static const DeviceSettings& settings();

    static Reachability reachability();
    // Changes reachability at run time; NotReachable makes every engine web request fail at once.
    static void setReachability(Reachability reachability);

    // Package-manager look-up with flags 0. Succeeds for the application's own package and the
    // installed ones; fails for any other, when there is no current activity, and on platforms
    // without a package manager (desktop).
    static engine::Status packageInfo(std::string_view package);

    // Records the link and emits the trace line "link <url>". With launchBrowser set, http, https
    // and market links are handed to the desktop's opener (xdg-open) as a single argument.
    static void openUrl(std::string_view url);
    // Every link opened since launch, in order.
    static const std::vector<std::string>& linksOpened();
};

}  // namespace platform
