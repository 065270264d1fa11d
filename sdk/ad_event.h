// Ad events: the fixed event names the SDK and mediation report to the two analytics services
// (a configuration document applied, an ad shown, a fall-back step, a reward).
//
// Reporting the ad event E: when the Facebook SDK is initialised, the app event E with value 1.0;
// then, in every case, the Flurry event E.
//
//     sdk::reportAdEvent("ADShow Admob");
#pragma once

#include <string_view>

namespace sdk {

void reportAdEvent(std::string_view name);

}  // namespace sdk
