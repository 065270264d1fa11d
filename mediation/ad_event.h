// Ad events: the fixed event names mediation reports to the two analytics services whenever it
// shows an ad (and at several fall-back steps).
//
// Reporting the ad event E: when the Facebook SDK is initialised, the app event E with value 1.0;
// then, in every case, the Flurry event E.
//
//     mediation::reportAdEvent("ADShow Admob");
#pragma once

#include <string_view>

namespace mediation {

void reportAdEvent(std::string_view name);

}  // namespace mediation
