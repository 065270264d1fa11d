/*
 * Runs the boot scene by polling: the routines started in start() fill members and SDK state as
 * they finish, and update() looks at that state on each frame to decide the next step. A
 * configuration request goes out through configureSdk, its result comes back through the two
 * NetworkCall methods into MarquonAds::init, and update() then acts on the document kind and
 * counter. Both the settled chain and the boot timer lead to loadstart_upads, which picks one
 * start-up ad; the StartApp path continues from there through delayed calls to FullAd and
 * laodfbantivead. One-shot flags, several of them static, keep these steps from running twice, so
 * a change to the order in which they are cleared changes what runs.
 */
#include "boot/marquonlocal.h"

#include "adapters/native/native_ad_test.h"
#include "boot/asset_files.h"
#include "boot/fullinster_image_controller.h"
#include "boot/fullinster_image_saver.h"
#include "boot/popup_view_host.h"
#include "boot/privacy_text_getter.h"
#include "engine/animation.h"
#include "engine/application.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/web_request.h"
#include "platform/analytics.h"
#include "platform/sandbox/startapp.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_event.h"
#include "sdk/ad_ids.h"
#include "sdk/build_settings.h"
#include "sdk/marquon_ads.h"
#include "sdk/string_cipher.h"
#include "sdk/utils_qrt_sdk.h"

Marquonlocal* Marquonlocal::Marquonlocal_ins = nullptr;
bool Marquonlocal::onetimecall = true;
bool Marquonlocal::onetimetimer = true;
bool Marquonlocal::fourthcheck = false;
bool Marquonlocal::admanagercreated = false;
bool Marquonlocal::fbNativeCalled = false;
bool Marquonlocal::StartAppCalled = false;
std::string Marquonlocal::ShowstartAppFlag = "no";

namespace {
constexpr int kNextSceneIndex = 4;
constexpr double kHandOverDelay = 1.0;         // after the boot timer, seconds
constexpr double kOfflineHandOverDelay = 3.0;  // after a failed account document, seconds
constexpr double kStartAppAgainDelay = 1.5;    // ShowStartFun, seconds
constexpr double kFullAdDelay = 1.0;           // after the StartApp splash, seconds

// The registered callback gives the statics the same values as their definitions above, so a new
// static needs its starting value in both places. xmltype is absent because it is only a reference
// to state held by sdk::DocumentKind.
const bool registered = engine::ProcessState::add([] {
    Marquonlocal::Marquonlocal_ins = nullptr;
    Marquonlocal::onetimecall = true;
    Marquonlocal::onetimetimer = true;
    Marquonlocal::fourthcheck = false;
    Marquonlocal::admanagercreated = false;
    Marquonlocal::fbNativeCalled = false;
    Marquonlocal::StartAppCalled = false;
    Marquonlocal::ShowstartAppFlag = "no";
});

bool isAndroid() { return engine::Application::platform() == engine::PlatformKind::Android; }
std::string streamingAssetsPath() { return engine::Files::folder(engine::Folder::Assets).string(); }
const char* trueFalse(bool value) { return value ? "True" : "False"; }
// Without a saver instance the answer is false, so callers fall through to another ad instead of
// opening a house ad with no picture.
bool firstHousePictureAvailable() {
    return FuLLInster_ImageSaver::instance && FuLLInster_ImageSaver::instance->is_firstAvailable;
}
void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (engine::Object* target = object.get()) target->setActive(active);
}

// Splits at every line feed only: a carriage return before it stays part of the word.
std::vector<std::string> splitAtLineFeeds(const std::string& text) {
    std::vector<std::string> words;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        words.push_back(text.substr(from, at - from));
    words.push_back(text.substr(from));
    return words;
}
}  // namespace

// Does nothing when the bar or its animator is absent, so callers need no check of their own.
void Marquonlocal::setBarSpeed(double speed) {
    if (engine::Object* bar = LoadingBar.get())
        if (auto* animator = bar->getComponent<engine::Animator>()) animator->setFloat("Barspeed", speed);
}

void Marquonlocal::awake() {
    connectivityProbeUrl = sdk::build::kConnectivityProbeUrl;
    setBarSpeed(0.2);
    iterateicon = 0;
    // Only the first boot resets the document kind. It happens here, before start() launches the
    // routine that parses the local configuration, so that parsing begins from Local.
    if (onetimecall) {
        filePath = boot::assetPath("UserDetails.xml");
        xmltype = XML::Local;
    }
}

void Marquonlocal::start() {
    Marquonlocal_ins = this;
    sdk::BootScreen::live.publish(this);
    adapters::NativeBootScreen::live.publish(this);
    // loadstart_upads can leave the time scale at 0, and the boot timer counts scaled time, so a
    // new visit has to begin at normal speed.
    engine::Time::setTimeScale(1.0);
    time = 0.0;

    if (onetimecall) {
        startRoutine(readLocalConfiguration());
        // Each of these flags lets one step in update() run a single time. They are instance
        // members that start out false, while onetimecall is static and gates the whole
        // configuration chain.
        firstcheck = secondcheck = thirdcheck = onetimecall = true;
        // Arms loadstart_upads, which disarms itself on its first run. On a later visit this block
        // is skipped, so the sequence is not armed again.
        fourthcheck = true;
    }

    // Off Android the loading words are read without the game identifier in their name.
    loadtextPath = isAndroid() ? boot::assetPath("LoadText.txt") : "file:///" + streamingAssetsPath() + "/LoadText.txt";
    startRoutine(readLoadingWords());

    imagePath = boot::assetAddress("Disclaimer.png");
    startRoutine(boot::loadPicture(imagePath, disclamerText, [] { return true; }));

    startRoutine(probeConnection());
}

void Marquonlocal::update() {
    // The timer fires on the first frame where time has passed scenetime, not when it equals it.
    // With the default 25 and one extension of 5, that is the first frame beyond 30 scaled
    // seconds.
    if (time > scenetime && onetimetimer) {
        onetimetimer = false;
        // Closes the configuration branches below for good, including in this same frame, so a
        // document that arrives after the timer no longer triggers anything here.
        onetimecall = false;
        // Has an effect only if the chain has not already run the sequence; otherwise fourthcheck
        // is false and the call returns at once.
        loadstart_upads();
        engine::Log::write("nextscene");
        setBarSpeed(30.0);
        if (NativeAdTest::NativeLoaded && NativeAdTest::native_ins) NativeAdTest::native_ins->disableNative();
        invoke("loadnextscene", kHandOverDelay, [this] { loadnextscene(); });
    } else {
        time += engine::Time::deltaTime();
    }

    // On the Global stage the SDK is configured once, as soon as MarquonAds::UR is filled. After
    // that the counter decides: 1 starts the sequence alone, 2 also starts caching icons.
    // secondcheck and onetimecall are cleared together, so only one of the two outcomes can
    // happen. The hand-over is left to the boot timer in both cases.
    if (onetimecall && xmltype == XML::Global) {
        if (!MarquonAds::UR.empty() && thirdcheck) {
            thirdcheck = false;
            if (!MarquonAds::marquonAdsSdk_initialized) configureSdk();
        }
        if (MarquonAds::isadIDS_loadcounter == 1 && secondcheck) {
            engine::Log::write("L");
            onetimecall = secondcheck = false;
            loadstart_upads();
        } else if (MarquonAds::isadIDS_loadcounter == 2 && secondcheck) {
            engine::Log::write("G");
            onetimecall = secondcheck = false;
            loadAddsicon();
            loadstart_upads();
        }
    } else if (onetimecall && xmltype == XML::AGlobal && !MarquonAds::AUR.empty()) {
        // The privacy text and the SDK set-up take the first frame of this stage. Because the
        // counter is tested in the else branch, it is looked at from the next frame on.
        if (firstcheck) {
            if (auto* privacy = object().getComponent<PrivacyTextGetter>()) privacy->onloadprivacycontent();
            firstcheck = false;
            if (!MarquonAds::marquonAdsSdk_initialized) configureSdk();
        } else if (MarquonAds::isadIDS_loadcounter == 1 && secondcheck) {
            engine::Log::write("L");
            onetimecall = secondcheck = false;
            loadstart_upads();
            // This outcome does not wait for the boot timer: the bar speeds up and the next scene
            // is requested after kOfflineHandOverDelay.
            setBarSpeed(10.0);
            invoke("loadnextscene", kOfflineHandOverDelay, [this] { loadnextscene(); });
        }
    }
}

void Marquonlocal::onDestroy() {
    // Clears the pointer only if it still refers to this object, so a controller that has started
    // in the meantime keeps its place.
    if (Marquonlocal_ins == this) Marquonlocal_ins = nullptr;
    sdk::BootScreen::live.withdraw(this);
    adapters::NativeBootScreen::live.withdraw(this);
}

// The handler is given this object as its delegate, which is how the result reaches
// NetworkCallSuccess or NetworkCallFailure. update() calls this only while
// marquonAdsSdk_initialized is false.
void Marquonlocal::configureSdk() {
    engine::Application::setScreenNeverSleeps(true);
    MarquonAds::setConfig(false, AGameUtils::PACKAGE_NAME(), AGameUtils::PRODUCT_NAME, "1",
                          std::make_shared<NetworkHandler>(this), MarquonAds::ScreenOrientation_Landscape);
}

void Marquonlocal::NetworkCallSuccess(std::string data) {
    // init comes before the cache check because startHousePictureCache reads the document kind and
    // counter, which the SDK advances.
    MarquonAds::init(std::move(data));
    startHousePictureCache();
}
void Marquonlocal::NetworkCallFailure(std::string) {
    // A failed download still goes through init, as an empty optional, so the SDK learns of it.
    // The error text itself is dropped.
    MarquonAds::init(std::nullopt);
    startHousePictureCache();
}

// The house-picture cache starts once the chain has settled, a frame before the start-up sequence
// reads whether its first picture is there (a picture cached in an earlier run counts at once).
void Marquonlocal::startHousePictureCache() {
    if (xmltype == XML::Global && MarquonAds::isadIDS_loadcounter != 0) setActive(FullInsterSaverObj, true);
}

// Extensions add up: 8 and then 5 on the default 25 make 38. Once the timer has fired,
// onetimetimer is false and a further extension changes nothing.
void Marquonlocal::setnextscentimer(double settime) { scenetime += settime; }

void Marquonlocal::on_secondsplash() {
    if (engine::Object* small = fbnativesmall.get()) small->setActive(true);
}

void Marquonlocal::loadnextscene() {
    engine::Log::write("loadnextscene");
    engine::SceneManager::load(kNextSceneIndex);
}

void Marquonlocal::loadstrings() {
    // The word list stays empty until readLoadingWords succeeds, and indexing an empty list would
    // be out of bounds.
    if (loading_Words.empty() || !load_Text) return;
    load_Text->text = loading_Words[std::size_t(engine::Random::range(0, int(loading_Words.size())))] + "...";
}

void Marquonlocal::hidePanelHomeAd() {
    if (engine::Object* panel = panelhomead.get()) panel->setActive(false);
}

engine::Routine Marquonlocal::readLocalConfiguration() {
    // The optional is shared with the reading routine, which fills it while this one is suspended.
    // If it comes back empty, nothing is decrypted or parsed.
    auto encrypted = std::make_shared<std::optional<std::string>>();
    co_await boot::readAssetText("UserDetails.xml", encrypted);
    if (*encrypted) MarquonAds::temp_parsingxml(StringCipher::Decrypt(**encrypted, AGameUtils::Cipher_Passwords));
}

engine::Routine Marquonlocal::readLoadingWords() {
    engine::WebRequest request = engine::WebRequest::get(loadtextPath);
    co_await request;
    if (!request.error().empty()) {
        engine::Log::write("filenotfound" + request.error());
        co_return;
    }
    loading_Words = splitAtLineFeeds(StringCipher::Decrypt(request.text(), AGameUtils::Cipher_Passwords));
    // The rotation is set up only after the words are stored, so a failed read leaves the label as
    // it was.
    invokeRepeating("loadstrings", 1.0, 2.0, [this] { loadstrings(); });
}

engine::Routine Marquonlocal::probeConnection() {
    engine::WebRequest request = engine::WebRequest::get(connectivityProbeUrl);
    co_await request;
    const bool connected = request.error().empty();
    engine::Log::write(std::string("NET (((((((((((((((((((((((((    = ") + (connected ? "True" : "False"));
    // NetConnected is false until this point. If loadstart_upads runs before the probe has
    // answered, it takes the no-connection path and opens no ad.
    NetConnected = connected;
    if (!connected && Marquonlocal_ins) Marquonlocal_ins->hidePanelHomeAd();
}

// Starts at most one icon per call; cacheIcon raises iterateicon and calls back for the next, so
// downloads run one after another. For a list of a nameless URL, A and B, the index goes from 0 to
// 1 without a download, A is cached and makes it 2, B makes it 3, and the size check ends the
// walk.
void Marquonlocal::loadAddsicon() {
    for (;;) {
        std::string entry;
        if (isAndroid()) {
            if (!MarquonAds::isBackFilledEnabled || MarquonAds::arlist.empty()) return;
            if (iterateicon >= int(MarquonAds::arlist.size())) return;
            entry = MarquonAds::arlist[std::size_t(iterateicon)];
        } else {
            // Off Android the walk does not look at backfill: arrpackages holds the packages of the
            // last document that had backfill on (the account or an online game document), and
            // their icons are cached even when a later document turned backfill off.
            if (iterateicon >= int(MarquonAds::arrpackages.size())) return;
            entry = MarquonAds::arrpackages[std::size_t(iterateicon)];
            // An empty package entry ends the walk here, whereas a URL without a product name is
            // merely skipped below.
            if (entry.empty()) return;
        }
        url = entry;
        const auto name = MarquonAds::GetProductName(url);
        // A URL without a product name has no cache file to be saved as: skip it.
        if (!name) {
            ++iterateicon;
            continue;
        }
        tempaddpackage = *name;
        startRoutine(cacheIcon(url, tempaddpackage + ".png"));
        return;
    }
}

// Both strings are taken by value because the routine outlives the call that starts it, and url
// and tempaddpackage are overwritten when the walk moves on.
engine::Routine Marquonlocal::cacheIcon(std::string iconUrl, std::string file) {
    if (engine::Files::exists(engine::Folder::Data, file)) {
        // An icon that is already stored costs one frame and no request, which spreads a run of
        // stored icons over several frames.
        co_await engine::NextFrame{};
    } else {
        engine::WebRequestSettings settings;
        settings.decodePicture = true;  // checked on the worker before anything is written
        engine::WebRequest request = engine::WebRequest::get(iconUrl, settings);
        co_await request;
        if (!request.error().empty()) {
            engine::Log::write("Internet not connected-- couldnot find icon");
            // Leaving here, or at either return below, skips the increment and the callback, so
            // the first failure ends the walk and the remaining icons are not requested.
            co_return;
        }
        if (const auto picture = request.picture(); !picture) {
            engine::Log::write("House icon refused (" + picture.error() + "): " + iconUrl);
            engine::Log::write("Internet not connected-- couldnot find icon");
            co_return;
        }
        // The bytes are stored as downloaded; the decoded picture serves only as a check. A
        // refused picture leaves no file, so the exists test above will not mistake it for a
        // stored icon.
        if (const auto written = engine::Files::writeBytes(file, request.bytes()); !written) {
            engine::Log::write("Internet not connected-- couldnot find icon");
            co_return;
        }
    }
    ++iterateicon;
    loadAddsicon();
}

void Marquonlocal::loadstart_upads() {
    // The chain and the boot timer both call this method, and whichever comes first uses up the
    // flag.
    if (!fourthcheck) return;
    fourthcheck = false;

    // The identifier is set before the SDK is initialised or activated further down.
    platform::FacebookSdk::setAppId(AdIDs::FBAnalyticID);
    AGameUtils::initAnalytics();
    if (admanagerprefab) {
        admanagerprefab(transform().position());
        admanagercreated = true;
    }
    if (engine::Object* gifHandler = GifHandlerObj.get()) gifHandler->setActive(true);
    // The house-picture cache, if the chain has not started it already (the boot timer fired first).
    if (engine::Object* saver = FullInsterSaverObj.get()) saver->setActive(true);

    // One ad is chosen in fixed order: the native popup, then the full-screen house ad if its
    // first picture is there, then the StartApp path. If the house ad is switched on but has no
    // picture yet, the StartApp path is taken.
    if (NetConnected) {
        if (MarquonAds::AD_NativePopupFlag) {
            setActive(NativePopup, true);
            if (boot::PopupViewHost* popups = boot::PopupViewHost::PopupView_ins.get()) popups->OnDialogPopUp();
            engine::Log::write(" native true");
            // With scaled time stopped, the boot timer does not advance while the popup is up.
            engine::Time::setTimeScale(0.0);
        } else if (MarquonAds::AD_FullScreenHomeFlag && firstHousePictureAvailable()) {
            engine::Log::write("FULL HOME ADD =============================");
            engine::Time::setTimeScale(1.0);
            hidePanelHomeAd();
            // Uses up the house ad, so that a later FullAd goes to the native ad instead of
            // showing the picture again.
            admanagercreated = false;
            FullInster_ImageController::isLoadingScene = true;
            if (boot::PopupViewHost* popups = boot::PopupViewHost::PopupView_ins.get()) popups->FullScreenAd();
            engine::Time::setTimeScale(0.0);
        } else {
            engine::Log::write("startApp in else =============================");
            hidePanelHomeAd();
            engine::Time::setTimeScale(1.0);
            // With StartApp disabled, the splash and FullAd are both passed over and the native ad
            // starts directly, guarded by fbNativeCalled.
            if (MarquonAds::AD_DisableStartApp) {
                engine::Log::write("fbnative =============================");
                ShowstartAppFlag = "no";
                if (!fbNativeCalled) {
                    fbNativeCalled = true;
                    laodfbantivead();
                }
            } else {
                engine::Log::write("startApp =============================");
                ShowStartApp();
            }
        }
    }

    // Activation happens immediately if the SDK is ready, otherwise in the init callback. The
    // level event is logged only on the init route.
    if (platform::FacebookSdk::isInitialized()) {
        platform::FacebookSdk::activateApp();
    } else {
        platform::FacebookSdk::init([] {
            platform::FacebookSdk::activateApp();
            platform::FacebookSdk::logAppEvent("fb_mobile_level_achieved", 1.0);
        });
    }
    sdk::reportAdEvent("Consent Check");
}

void Marquonlocal::ShowStartFun() {
    invoke("ShowStartApp", kStartAppAgainDelay, [this] { ShowStartApp(); });
}

void Marquonlocal::ShowStartApp() {
    ShowstartAppFlag = "no";
    StartAppCalled = true;
    engine::Log::write("ShowStartApp FuctionCalled*****************");
    UtilsQrtSdk::setStringValue("StartAppID", AdIDs::StartAppID);
    // The splash needs both Android and an enabled StartApp, but FullAd is scheduled in any case,
    // so the rest of the path runs on other platforms too.
    if (isAndroid()) {
        engine::Log::write("ShowStartApp*****************");
        if (!MarquonAds::AD_DisableStartApp) platform::startapp::StartAppWrapper::showSplash();
    }
    engine::Log::write(std::string("AD_FullScreenHomeFlag ") + trueFalse(MarquonAds::AD_FullScreenHomeFlag));
    engine::Log::write(std::string("admanagercreated ") + trueFalse(admanagercreated));
    engine::Log::write(std::string("is_firstAvailable ") + trueFalse(firstHousePictureAvailable()));
    invoke("FullAd", kFullAdDelay, [this] { FullAd(); });
}

void Marquonlocal::FullAd() {
    // All three conditions are needed. On the first pass with a picture ready the home ad opens
    // and clears admanagercreated; when ShowStartFun brings the path here again, the native ad is
    // chosen.
    if (MarquonAds::AD_FullScreenHomeFlag && admanagercreated && firstHousePictureAvailable()) {
        admanagercreated = false;
        FullInster_ImageController::isLoadingScene = true;
        engine::Log::write("HomeAd Called");
        if (boot::PopupViewHost* popups = boot::PopupViewHost::PopupView_ins.get()) popups->HomeAd();
    } else {
        invoke("laodfbantivead", 0.0, [this] { laodfbantivead(); });
    }
}

// The disclaimer is hidden as the medium ad object is switched on. fbNativeCalled is set here as
// well because FullAd arrives without going through the check in loadstart_upads.
void Marquonlocal::laodfbantivead() {
    fbNativeCalled = true;
    engine::Log::write("loading Native called . . . . . . . . .");
    NativeAdTest::native_Start = true;
    setActive(disclamerText, false);
    setActive(fbnativemedium, true);
}

void Marquonlocal::changeid() { platform::FacebookSdk::setAppId(AdIDs::FBAnalyticID); }
