/*
 * Fills the picture cache one list entry at a time. load_fullinsterimage finds the next entry with
 * a usable file name and starts cachePicture, which stores it, advances iterateicon and calls
 * load_fullinsterimage again, so one download runs at a time. The two flags it sets on the way
 * tell the full-screen ad whether entry 0 is ready and whether the whole list may be drawn from.
 */
#include "boot/fullinster_image_saver.h"

#include "engine/application.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "engine/web_request.h"
#include "promo/cache_name.h"
#include "sdk/marquon_ads.h"

FuLLInster_ImageSaver* FuLLInster_ImageSaver::instance = nullptr;

namespace {
const bool registered = engine::ProcessState::add([] { FuLLInster_ImageSaver::instance = nullptr; });

constexpr std::string_view kFailed = "Internet not connected-- couldnot find icon";
}  // namespace

void FuLLInster_ImageSaver::awake() {
    instance = this;
    engine::keepAcrossScenes(&object());
    mediation::HouseAdSources::fullScreen.publish(this);
}

void FuLLInster_ImageSaver::start() {
    is_firstAvailable = false;
    is_iterationdone = false;
    load_fullinsterimage();
}

void FuLLInster_ImageSaver::onDestroy() {
    // Cleared only if it still points here, so destroying an older saver leaves a newer one
    // registered.
    if (instance == this) instance = nullptr;
    mediation::HouseAdSources::fullScreen.withdraw(this);
}

// The file is named after the product alone, so two URLs with the same product share one file and
// the second counts as cached.
std::optional<std::string> FuLLInster_ImageSaver::cacheFile(std::string_view pictureUrl) {
    // A URL without a product name is cached under the empty name, as every reader looks it up.
    const std::string product = MarquonAds::GetProductName(pictureUrl).value_or("");
    if (!promo::isSafeCacheName(product)) return std::nullopt;
    return product + "%fullinster.png";
}

void FuLLInster_ImageSaver::load_fullinsterimage() {
    if (engine::Application::platform() != engine::PlatformKind::Android) return;
    const auto& list = MarquonAds::arlistfullinster;
    if (!MarquonAds::isBackFilledEnabled || list.empty()) return;
    // With three entries of which entry 1 has an unsafe name, the index goes 0, 1, 2 and ends at
    // 3, where the loop is skipped and is_iterationdone is set.
    while (iterateicon < int(list.size())) {
        url = list[std::size_t(iterateicon)];
        tempaddpackage = MarquonAds::GetProductName(url).value_or("");
        if (const auto file = cacheFile(url)) {
            startRoutine(cachePicture(url, *file));
            return;
        }
        ++iterateicon;  // refused entry: never cached, never shown first
    }
    is_iterationdone = true;
}

engine::Routine FuLLInster_ImageSaver::cachePicture(std::string pictureUrl, std::string file) {
    if (!engine::Files::exists(engine::Folder::Data, file)) {
        engine::WebRequestSettings settings;
        settings.decodePicture = true;  // checked on the worker, so a frame never decodes
        engine::WebRequest request = engine::WebRequest::get(pictureUrl, settings);
        co_await request;
        // Returning without advancing ends the chain: is_iterationdone stays false, so the ad
        // keeps to entry 0.
        if (!request.error().empty()) {
            engine::Log::write(kFailed);
            co_return;
        }
        if (const auto picture = request.picture(); !picture) {
            // Not a download failure: the chain goes on past it, and the entry is never cached.
            engine::Log::write("House picture refused (" + picture.error() + "): " + pictureUrl);
            ++iterateicon;
            load_fullinsterimage();
            co_return;
        }
        if (const auto written = engine::Files::writeBytes(file, request.bytes()); !written) {
            engine::Log::write(kFailed);
            co_return;
        }
    }
    // Tested before the increment, while the index still names the entry just cached. A file found
    // from an earlier run counts as well.
    if (iterateicon == 0) is_firstAvailable = true;
    ++iterateicon;
    load_fullinsterimage();
}
