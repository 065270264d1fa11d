// The JSON report of `qrtcfg parse`: the state the SDK's parser left behind.
//
//     {"xmltype": ..., "isadIDS_loadcounter": N, "AdIDs": {...}, "MarquonAds": {...},
//      "AGameUtils": {"MORE_APPS_DN": ..., "FLURRY_ID": ...}, "ni": [...], "log": [...],
//      "analytics": [...]}
//
// AdIDs lists every field of the table; MarquonAds every field the parser fills except ni, which
// has its own list in table order. "log" is every platform log line written while capturing.
#pragma once

#include <nlohmann/json.hpp>

namespace qrtcfg {

nlohmann::ordered_json adIdsJson();
nlohmann::ordered_json marquonAdsJson();
nlohmann::ordered_json parseReport();

}  // namespace qrtcfg
