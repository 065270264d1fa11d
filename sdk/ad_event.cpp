/*
 * Facebook is called only once its SDK is initialised; the Flurry call has no guard.
 */
#include "sdk/ad_event.h"

#include "platform/analytics.h"

namespace sdk {

void reportAdEvent(std::string_view name) {
    if (platform::FacebookSdk::isInitialized()) platform::FacebookSdk::logAppEvent(name, 1.0);
    platform::FlurryAnalytics::logEvent(name);
}

}  // namespace sdk
