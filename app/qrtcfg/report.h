// The JSON report of `qrtcfg parse`: the state the SDK's parser left behind.
//
//     {"xmltype": ..., "isadIDS_loadcounter": N, "AdIDs": {...}, "MarquonAds": {...},
//      "AGameUtils": {"MORE_APPS_DN": ..., "FLURRY_ID": ...}, "ni": [...], "log": [...],
//      "analytics": [...]}
//
// AdIDs, MarquonAds and AGameUtils hold every configuration field of their facade, in the order
// of the field list (sdk/config_fields.def: the order the parser reads them); ni has its own
// list in table order. "log" is every platform log line written while capturing.
#pragma once

#include <nlohmann/json.hpp>

namespace qrtcfg {

nlohmann::ordered_json parseReport();

}  // namespace qrtcfg
