/*
 * Wraps the preference store, the reachability query and the platform log for the SDK. The
 * Boolean, ad ID and rating functions are built on the same integer and string entries as the
 * plain getters and setters, so they share one set of names.
 */
#include "sdk/utils_qrt_sdk.h"

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "platform/device.h"

bool UtilsQrtSdk::isDebugOn = false;
const std::string UtilsQrtSdk::appRateKey = "QRTAppRatedOrNot";

namespace {
// Returns debug logging to its initial state, off, until setConfig sets it again.
const bool registered = engine::ProcessState::add([] { UtilsQrtSdk::isDebugOn = false; });
}

void UtilsQrtSdk::Log(std::string_view msg) {
    if (isDebugOn) engine::Log::write(msg);
}

bool UtilsQrtSdk::isInternetConnected() {
    return platform::Device::reachability() != platform::Reachability::NotReachable;
}

// A stored 2, possible through setIntValue, reads back as false.
bool UtilsQrtSdk::getBooleanValue(std::string_view name) { return engine::Prefs::getInt(name) == 1; }
void UtilsQrtSdk::setBooleanValue(std::string_view name, bool value) { engine::Prefs::setInt(name, value ? 1 : 0); }

std::string UtilsQrtSdk::getStringValue(std::string_view name) { return engine::Prefs::getString(name); }
void UtilsQrtSdk::setStringValue(std::string_view name, std::string_view value) {
    engine::Prefs::setString(name, value);
}

int UtilsQrtSdk::getIntValue(std::string_view name) { return engine::Prefs::getInt(name); }
void UtilsQrtSdk::setIntValue(std::string_view name, int value) { engine::Prefs::setInt(name, value); }

// The ad name is used as the key without a prefix, so it overwrites a string stored under the same
// name by setStringValue.
void UtilsQrtSdk::setAdID(std::string_view adName, std::string_view adID) { setStringValue(adName, adID); }
std::string UtilsQrtSdk::getAdID(std::string_view adName) { return getStringValue(adName); }

bool UtilsQrtSdk::isRated() { return getIntValue(appRateKey) == 1; }
void UtilsQrtSdk::setRating() { setIntValue(appRateKey, 1); }
