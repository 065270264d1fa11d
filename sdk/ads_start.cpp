/*
 * Turns panel buttons into calls on the platform, scene and configuration services, writing text
 * results to one shared label through show. Both store operations end in openStorePage; the
 * package one first trims its text with GetProductName, while label and log keep it untrimmed.
 */
#include "sdk/ads_start.h"

#include "engine/log.h"
#include "engine/percent_encoding.h"
#include "engine/scene.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/movie_player.h"
#include "sdk/a_game_utils.h"
#include "sdk/admob_banner_seam.h"
#include "sdk/build_settings.h"
#include "sdk/marquon_ads.h"

namespace {

void openStorePage(std::string_view path, std::string_view id) {
    // Only the id is encoded: the path's slashes must survive, while a space or "&" in a developer
    // name would break the query.
    platform::Device::openUrl(std::string(sdk::build::kStoreWebUrl) + std::string(path) +
                              "?id=" + engine::percentEncode(id));
}

}  // namespace

void AdsStart::show(std::string_view text) {
    // Without a wired label the text is dropped and the calling operation carries on.
    if (maintext) maintext->text = text;
}

void AdsStart::start() {
    if (platform::FacebookSdk::isInitialized()) platform::FacebookSdk::logAppEvent("Level-1", 1.0);
    platform::FlurryAnalytics::logEvent("Level Fail");
    if (sdk::AdmobBannerSeam* admob = sdk::AdmobBannerSeam::live.get()) admob->hidebanner();
    show(AGameUtils::PRODUCT_NAME);
}

void AdsStart::showmovie() { (void)platform::MoviePlayer::play("loading.mp4", true); }

void AdsStart::levelload() {
    if (engine::Scene* scene = engine::SceneManager::activeScene()) {
        engine::SceneManager::load(scene->buildIndex() + 1);
    }
}

void AdsStart::printpackages() {
    const std::string package = MarquonAds::getaddsurlpackage();
    engine::Log::write("print" + package);
    show(package);
    openStorePage("/store/apps/details", GetProductName(package));
}

std::string AdsStart::GetProductName(std::string_view getstringname) {
    // A plain package such as "com.example.game" has no slash, so it leaves here whole instead of
    // losing ".game" below.
    if (getstringname.find('/') == std::string_view::npos || getstringname.find('.') == std::string_view::npos) {
        return std::string(getstringname);
    }
    const std::string_view last = getstringname.substr(getstringname.rfind('/') + 1);
    const std::size_t dot = last.rfind('.');
    const std::size_t afterDot = dot == std::string_view::npos ? 0 : dot + 1;
    engine::Log::write("lastpart-" + std::to_string(afterDot) + "getstringlenth" + std::to_string(last.size()));
    // "a.b/icon.png" gives "icon" (logged numbers 5 and 8); "a.b/icon" gives "", as its only dot
    // precedes the last slash.
    return dot == std::string_view::npos ? std::string() : std::string(last.substr(0, dot));
}

void AdsStart::get_bundleindetifier() { show(platform::Device::settings().packageIdentifier); }

void AdsStart::get_domainname() {
    show(AGameUtils::MORE_APPS_DN);
    openStorePage("/store/apps/developer", AGameUtils::MORE_APPS_DN);
}

void AdsStart::get_siteurl() { show(MarquonAds::UR); }
