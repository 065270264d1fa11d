// Marquonlocal: the controller of the boot scene (build index 1).
//
// From the moment the scene starts until it hands over to build index 4 it shows the loading
// screen (bar, rotating loading words, disclaimer), probes the connection, reads the encrypted
// local configuration and walks the account and online game documents through the SDK, pre-caches
// the cross-promotion icons, runs the start-up sequence (loadstart_upads) when the configuration
// chain settles and when the boot timer fires, and loads build index 4 after 25 s of scaled time
// (later when native ads extend the stay, about 3 s after the start when there is no network).
//
// It sits on the scene's main-camera object and receives the configuration download's result.
// The boot is shown once per process: a later visit reads nothing and does not move on by itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "adapters/native/native_boot_screen.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "sdk/boot_screen.h"
#include "sdk/document_kind.h"
#include "sdk/network_handler.h"

class Marquonlocal : public QRTNetworkHandlerDelegate, public sdk::BootScreen, public adapters::NativeBootScreen {
public:
    // The template of the ad manager object: makes the object (carrying the mediation controller
    // and every adapter) at a position and returns it.
    using ObjectTemplate = std::function<engine::Object*(engine::Vec3 position)>;

    // ---- Process state (survives scene changes) -----------------------------------------------
    // The kind of configuration document expected next; the SDK advances it.
    static inline XML& xmltype = sdk::DocumentKind::xmltype;
    // The live boot controller; null when there is none.
    static Marquonlocal* Marquonlocal_ins;
    // True during the first boot of the process.
    static bool onetimecall;
    // The boot timer fires at most once per process.
    static bool onetimetimer;
    // Start-up sequence: runs only while armed (armed by the first start).
    static bool fourthcheck;
    // The ad manager exists and no full-screen house ad has been shown from the boot yet.
    static bool admanagercreated;
    // The loading-screen native ad has been started (at most once).
    static bool fbNativeCalled;
    // The StartApp splash path has been taken.
    static bool StartAppCalled;
    // "no" when the StartApp path is taken or skipped, "yes" when the house picture is closed.
    static std::string ShowstartAppFlag;

    // ---- Scene objects (wired by the scene builder) -------------------------------------------
    engine::Ref<engine::Object> fbnativesmall;  // small native-ad object of the loading screen
    engine::Ref<engine::Object> LoadingBar;     // its animator has the float parameter "Barspeed"
    engine::Ref<engine::Object> disclamerText;  // carries the image that shows the disclaimer
    engine::Ref<engine::Object> panelhomead;    // house home-ad panel
    engine::Ref<engine::Text> load_Text;        // shows the loading word
    ObjectTemplate admanagerprefab;
    engine::Ref<engine::Object> fbnativemedium;      // medium native-ad object of the loading screen
    engine::Ref<engine::Object> GifHandlerObj;       // the GIF cache object
    engine::Ref<engine::Object> FullInsterSaverObj;  // the house-picture cache object
    engine::Ref<engine::Object> NativePopup;         // the native update popup object

    // ---- Instance state -------------------------------------------------------------------------
    // The always-available address the connectivity probe fetches (a build setting).
    std::string connectivityProbeUrl;
    std::string filePath;  // location of the local configuration
    bool firstcheck = false, secondcheck = false, thirdcheck = false;
    double time = 0.0;        // scaled seconds in the boot scene
    double scenetime = 25.0;  // seconds after which the boot timer fires
    std::string url, tempaddpackage;
    int iterateicon = 0;
    std::string imagePath, loadtextPath;
    std::vector<std::string> loading_Words;
    bool NetConnected = false;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void NetworkCallFailure(std::string errorMsg) override;
    void NetworkCallSuccess(std::string data) override;
    // Extends the stay on the loading screen (native ads: 5 s when shown, 8 s when loaded).
    void setnextscentimer(double settime) override;
    // The medium native ad failed: show the small one.
    void on_secondsplash() override;
    void loadnextscene();
    // Shows a random loading word.
    void loadstrings();
    void calltestbanner() {}

    // ---- The start-up sequence --------------------------------------------------------------------
    // Step A, once per process while armed: the ad manager, analytics, and the one start-up ad
    // (native update popup, full-screen house ad, or the StartApp path).
    void loadstart_upads();
    // The StartApp path again 1.5 s later (the house picture was closed or clicked).
    void ShowStartFun();
    // Step B: the StartApp splash, then FullAd 1 s later.
    void ShowStartApp();
    // Step C: the home ad while it may still be shown, else the loading-screen native ad.
    void FullAd();
    // Step D: the loading-screen native ad.
    void laodfbantivead();
    // Gives the Facebook SDK the configured app identifier.
    void changeid();
    // Caches the next cross-promotion icon, then the ones after it.
    void loadAddsicon();

    // sdk::BootScreen
    void hidePanelHomeAd() override;

private:
    void setBarSpeed(double speed);
    void startHousePictureCache();
    void configureSdk();
    engine::Routine readLocalConfiguration();
    engine::Routine readLoadingWords();
    engine::Routine probeConnection();
    engine::Routine cacheIcon(std::string iconUrl, std::string file);
};
