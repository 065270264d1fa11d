#include "boot/marquonlocal.h"

#include "boot/asset_files.h"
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
#include "sdk/a_game_utils.h"
#include "sdk/ad_event.h"
#include "sdk/ad_ids.h"
#include "sdk/build_settings.h"
#include "sdk/marquon_ads.h"
#include "sdk/string_cipher.h"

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

void Marquonlocal::setBarSpeed(double speed) {
    if (engine::Object* bar = LoadingBar.get())
        if (auto* animator = bar->getComponent<engine::Animator>()) animator->setFloat("Barspeed", speed);
}

void Marquonlocal::awake() {
    connectivityProbeUrl = sdk::build::kConnectivityProbeUrl;
    setBarSpeed(0.2);
    iterateicon = 0;
    if (onetimecall) {
        filePath = boot::assetPath("UserDetails.xml");
        xmltype = XML::Local;
    }
}

void Marquonlocal::start() {
    Marquonlocal_ins = this;
    sdk::BootScreen::live.publish(this);
    engine::Time::setTimeScale(1.0);
    time = 0.0;

    if (onetimecall) {
        startRoutine(readLocalConfiguration());
        firstcheck = secondcheck = thirdcheck = onetimecall = true;
        fourthcheck = true;
    }

    // Off Android the loading words are read without the game identifier in their name.
    loadtextPath = isAndroid() ? boot::assetPath("LoadText.txt")
                               : "file:///" + streamingAssetsPath() + "/LoadText.txt";
    startRoutine(readLoadingWords());

    imagePath = boot::assetAddress("Disclaimer.png");
    startRoutine(boot::loadPicture(imagePath, disclamerText, [] { return true; }));

    startRoutine(probeConnection());
}

void Marquonlocal::update() {
    if (time > scenetime && onetimetimer) {
        onetimetimer = false;
        onetimecall = false;
        loadstart_upads();
        engine::Log::write("nextscene");
        setBarSpeed(30.0);
        // A loaded loading-screen native ad is put away here once the native placements are in
        // the ad manager; until then none is ever loaded.
        invoke("loadnextscene", kHandOverDelay, [this] { loadnextscene(); });
    } else {
        time += engine::Time::deltaTime();
    }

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
        if (firstcheck) {
            if (auto* privacy = object().getComponent<PrivacyTextGetter>()) privacy->onloadprivacycontent();
            firstcheck = false;
            if (!MarquonAds::marquonAdsSdk_initialized) configureSdk();
        } else if (MarquonAds::isadIDS_loadcounter == 1 && secondcheck) {
            engine::Log::write("L");
            onetimecall = secondcheck = false;
            loadstart_upads();
            setBarSpeed(10.0);
            invoke("loadnextscene", kOfflineHandOverDelay, [this] { loadnextscene(); });
        }
    }
}

void Marquonlocal::onDestroy() {
    if (Marquonlocal_ins == this) Marquonlocal_ins = nullptr;
    sdk::BootScreen::live.withdraw(this);
}

void Marquonlocal::configureSdk() {
    engine::Application::setScreenNeverSleeps(true);
    MarquonAds::setConfig(false, AGameUtils::PACKAGE_NAME(), AGameUtils::PRODUCT_NAME, "1",
                          std::make_shared<NetworkHandler>(this), MarquonAds::ScreenOrientation_Landscape);
}

void Marquonlocal::NetworkCallSuccess(std::string data) { MarquonAds::init(std::move(data)); }
void Marquonlocal::NetworkCallFailure(std::string) { MarquonAds::init(std::nullopt); }

void Marquonlocal::setnextscentimer(double settime) { scenetime += settime; }

void Marquonlocal::on_secondsplash() {
    if (engine::Object* small = fbnativesmall.get()) small->setActive(true);
}

void Marquonlocal::loadnextscene() {
    engine::Log::write("loadnextscene");
    engine::SceneManager::load(kNextSceneIndex);
}

void Marquonlocal::loadstrings() {
    if (loading_Words.empty() || !load_Text) return;
    load_Text->text = loading_Words[std::size_t(engine::Random::range(0, int(loading_Words.size())))] + "...";
}

void Marquonlocal::hidePanelHomeAd() {
    if (engine::Object* panel = panelhomead.get()) panel->setActive(false);
}

engine::Routine Marquonlocal::readLocalConfiguration() {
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
    invokeRepeating("loadstrings", 1.0, 2.0, [this] { loadstrings(); });
}

engine::Routine Marquonlocal::probeConnection() {
    engine::WebRequest request = engine::WebRequest::get(connectivityProbeUrl);
    co_await request;
    const bool connected = request.error().empty();
    engine::Log::write(std::string("NET (((((((((((((((((((((((((    = ") + (connected ? "True" : "False"));
    NetConnected = connected;
    if (!connected && Marquonlocal_ins) Marquonlocal_ins->hidePanelHomeAd();
}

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

engine::Routine Marquonlocal::cacheIcon(std::string iconUrl, std::string file) {
    if (engine::Files::exists(engine::Folder::Data, file)) {
        co_await engine::NextFrame{};
    } else {
        engine::WebRequest request = engine::WebRequest::get(iconUrl);
        co_await request;
        if (!request.error().empty()) {
            engine::Log::write("Internet not connected-- couldnot find icon");
            co_return;
        }
        if (const auto written = engine::Files::writeBytes(file, request.bytes()); !written) {
            engine::Log::write("Internet not connected-- couldnot find icon");
            co_return;
        }
    }
    ++iterateicon;
    loadAddsicon();
}

void Marquonlocal::loadstart_upads() {
    if (!fourthcheck) return;
    fourthcheck = false;

    platform::FacebookSdk::setAppId(AdIDs::FBAnalyticID);
    AGameUtils::initAnalytics();
    if (admanagerprefab) {
        admanagerprefab(transform().position());
        admanagercreated = true;
    }
    if (engine::Object* gifHandler = GifHandlerObj.get()) gifHandler->setActive(true);
    // The house-picture cache starts here too, once the configuration has filled its list.
    if (engine::Object* saver = FullInsterSaverObj.get()) saver->setActive(true);

    // The one start-up ad (the native update popup, the home full-screen ad, or the StartApp
    // splash followed by the home ad or the loading-screen native ad) needs the popup view and
    // the native placements; this build has neither, so the boot shows no start-up ad.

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
