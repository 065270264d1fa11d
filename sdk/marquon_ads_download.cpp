// MarquonAds: configuring the SDK and starting a configuration download.
#include "engine/log.h"
#include "engine/process_state.h"
#include "sdk/ad_ids.h"
#include "sdk/boot_screen.h"
#include "sdk/marquon_ads.h"
#include "sdk/network_handler.h"
#include "sdk/utils_qrt_sdk.h"

const std::string MarquonAds::QRT_SDK_Version = "Version 3.4 Updated on 30/9/2015";
int MarquonAds::Current_ScreenOrientation = MarquonAds::ScreenOrientation_Landscape;
std::optional<std::string> MarquonAds::packageName;

namespace {
// The lambda repeats the initial values of the two statics above; change an initialiser and the
// value here has to change with it.
const bool registered = engine::ProcessState::add([] {
    MarquonAds::Current_ScreenOrientation = MarquonAds::ScreenOrientation_Landscape;
    MarquonAds::packageName.reset();
});
}

void MarquonAds::setConfig(bool debugMode, std::string mpackageName, std::string AppName, std::string AppBundleVersion,
                           std::shared_ptr<NetworkHandler> networkHandObj, int screen_Orientation) {
    Current_ScreenOrientation = screen_Orientation;
    engine::Log::write("QRT SDK::" + QRT_SDK_Version);
    HaltEverything = !UtilsQrtSdk::isInternetConnected();
    UtilsQrtSdk::isDebugOn = debugMode;
    if (HaltEverything) {
        isadIDS_loadcounter = 1;
        if (sdk::BootScreen* boot = sdk::BootScreen::live.get()) boot->hidePanelHomeAd();
        engine::Log::write("QRT SDK::Internet not Available. Dont Expect any ads.");
        return;
    }
    networkHandObj->seturl();
    packageName = std::move(mpackageName);
    networkHandObj->set_Package(*packageName);
    AdIDs::AppName = std::move(AppName);
    AdIDs::AppBundleID = std::move(AppBundleVersion);
}
