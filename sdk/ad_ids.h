// AdIDs: the static table of ad-unit identifiers and native-popup texts.
//
// The configuration parser (MarquonAds::getIDs) fills it; the ad adapters and popups read it at
// every call. Values live for the process only and start afresh at every launch: all empty
// except AdDelayValue.
//
// The fields are declared in sdk/config_fields.def, each beside the attribute it is read from.
#pragma once

#include <string>

class AdIDs {
public:
#define STUNT_AD_ID(name, initial, table, reading) static inline std::string name{initial};
#include "sdk/config_fields.def"
};
