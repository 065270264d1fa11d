// The configuration fields of AdIDs, MarquonAds and AGameUtils, visited in the order of their
// list (sdk/config_fields.def, which also says how to add one).
//
//     sdk::forEachConfigField([](std::string_view facade, std::string_view name, auto& field, auto initial) {
//         field = std::move(initial);  // what the reset at every launch does
//     });
#pragma once

#include <string>
#include <string_view>

#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/marquon_ads.h"

namespace sdk {

// Calls visit(facade, name, field, initial value) for every field, in the list's order.
template <typename Visit>
void forEachConfigField(Visit&& visit) {
    using std::string_view;
#define STUNT_AD_ID(name, initial, table, reading) \
    visit(string_view("AdIDs"), string_view(#name), AdIDs::name, std::string(initial));
#define STUNT_SDK_FIELD(type, name, initial, table, reading) \
    visit(string_view("MarquonAds"), string_view(#name), MarquonAds::name, type(initial));
#define STUNT_APP_FIELD(name, initial, table, reading) \
    visit(string_view("AGameUtils"), string_view(#name), AGameUtils::name, std::string(initial));
#include "sdk/config_fields.def"
}

}  // namespace sdk
