// MarquonAds fields and its utility operations (the parser is in marquon_ads_parsing.cpp).
#include "sdk/marquon_ads.h"

#include <chrono>
#include <utility>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/random.h"
#include "engine/utf8.h"
#include "platform/device.h"
#include "sdk/ad_ids.h"
#include "sdk/config_fields.h"
#include "sdk/unique_id.h"
#include "sdk/utils_qrt_sdk.h"

bool MarquonAds::HaltEverything;
int MarquonAds::isadIDS_loadcounter;
bool MarquonAds::marquonAdsSdk_initialized;
std::optional<std::string> MarquonAds::dataObj;
bool MarquonAds::isDataRead;
pugi::xml_node MarquonAds::xmlObj;
pugi::xml_document MarquonAds::xmlDocument;
NativeInsterAdOrder MarquonAds::ni;
IuserInIcentivizedCallback* MarquonAds::callbackObj;

namespace {
void reset() {
    using M = MarquonAds;
    M::HaltEverything = false;
    M::isadIDS_loadcounter = 0;
    M::marquonAdsSdk_initialized = false;
    M::dataObj.reset();
    M::isDataRead = false;
    M::xmlObj = pugi::xml_node();
    M::xmlDocument.reset();

    // Every configuration field, also those of AdIDs and AGameUtils, which the same parser fills.
    sdk::forEachConfigField(
        [](std::string_view, std::string_view, auto& field, auto initial) { field = std::move(initial); });
    M::ni = {};
    M::callbackObj = nullptr;
}

const bool registered = (reset(), engine::ProcessState::add(reset));

// Splits valid UTF-8 into its characters (code points), each as a view of its bytes.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            out.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    return out;
}
}  // namespace

std::string MarquonAds::decryptID(std::string_view val) {
    const std::string valid = engine::decodeUtf8Lossy(engine::asBytes(val));
    std::vector<std::string_view> chars = characters(valid);
    if (chars.size() <= 4) {
        UtilsQrtSdk::Log("Unable to Decrypt ID. Please verify the Encrypted IDs.");
        return "";
    }
    // The first character stays; for an even length the last one stays too, which leaves an
    // even number in between to swap in pairs.
    const std::size_t end = chars.size() % 2 == 0 ? chars.size() - 1 : chars.size();
    for (std::size_t i = 1; i + 1 < end; i += 2) std::swap(chars[i], chars[i + 1]);
    std::string out;
    out.reserve(valid.size());
    for (std::string_view c : chars) out += c;
    return out;
}

std::string MarquonAds::getUniqueID() {
    constexpr std::string_view key = "getUniqueIDs";
    if (UtilsQrtSdk::getStringValue(key).empty()) {
        const auto now = std::chrono::system_clock::now();
        UtilsQrtSdk::setStringValue(key, sdk::uniqueIdText(now, sdk::localUtcOffset(now)));
    }
    return UtilsQrtSdk::getStringValue(key);
}

bool MarquonAds::isapppresent(std::string_view appname) {
    if (engine::Application::platform() != engine::PlatformKind::Android) return false;
    return platform::Device::packageInfo(appname).ok();
}

std::optional<std::string> MarquonAds::GetProductName(std::string_view getstringname) {
    if (getstringname.find('/') == std::string_view::npos || getstringname.find('.') == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view last = getstringname.substr(getstringname.rfind('/') + 1);
    const std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return std::string(last.substr(0, dot));
}

std::string MarquonAds::getaddsurlpackage() {
    // Nine choices: the tenth entry (PackageJ) is never promoted from here.
    return arrpackages[static_cast<std::size_t>(engine::Random::range(0, 9))];
}

void MarquonAds::InitializeAllAdNetworks() { UtilsQrtSdk::setStringValue("StartAppID", AdIDs::StartAppID); }

void MarquonAds::VideoAdRewardedEvent(int /*amount*/) {
    if (callbackObj != nullptr) {
        callbackObj->incentivizeUsers();
        UtilsQrtSdk::Log("The Video was successfully shown. User shall be rewarded.");
    } else {
        UtilsQrtSdk::Log("CallbackObj is Null..User will not be rewarded.");
    }
}
