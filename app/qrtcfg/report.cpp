/*
 * Collects what a parser run left behind into one JSON object. The run leaves its results in
 * static members of the SDK and in the captured log and analytics lists, so parseReport takes no
 * argument and has to be called after the last document was fed. Ordered JSON is used throughout,
 * so keys come out in the order they are inserted here.
 */
#include "app/qrtcfg/report.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "platform/analytics.h"
#include "sdk/config_fields.h"
#include "sdk/document_kind.h"
#include "sdk/marquon_ads.h"

namespace qrtcfg {

namespace {

// Takes every field type that converts to JSON directly. For an optional string the plain overload
// below is preferred over this template.
template <typename T>
nlohmann::ordered_json jsonOf(const T& value) {
    return value;
}
nlohmann::ordered_json jsonOf(const std::optional<std::string>& value) {
    // An absent value becomes null, which keeps it apart from a present but empty string, "".
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// {"AdIDs": {...}, "MarquonAds": {...}, "AGameUtils": {...}}: every configuration field by
// facade and name, in the order of the field list.
nlohmann::ordered_json configFieldsJson() {
    // The three objects are created up front, which fixes their order and keeps a facade in the
    // output even if it had no fields.
    nlohmann::ordered_json out{{"AdIDs", nlohmann::ordered_json::object()},
                               {"MarquonAds", nlohmann::ordered_json::object()},
                               {"AGameUtils", nlohmann::ordered_json::object()}};
    sdk::forEachConfigField([&out](std::string_view facade, std::string_view name, const auto& field, const auto&) {
        // Indexing with a new name inserts it, so the field list alone decides which keys exist
        // and in what order.
        out[std::string(facade)][std::string(name)] = jsonOf(field);
    });
    return out;
}

}  // namespace

nlohmann::ordered_json parseReport() {
    nlohmann::ordered_json fields = configFieldsJson();
    nlohmann::ordered_json ni = nlohmann::ordered_json::array();
    for (const ADNetwork& entry : MarquonAds::ni.idnetowrk.adnetwork) {
        ni.push_back({{"mp_id", entry.mp_id},
                      {"network_adname", entry.network_adname},
                      {"netowrk_adorder", entry.netowrk_adorder}});
    }
    nlohmann::ordered_json analytics = nlohmann::ordered_json::array();
    for (const platform::AnalyticsEvent& event : platform::Analytics::events()) {
        analytics.push_back({{"service", event.service}, {"name", event.name}, {"value", event.value}});
    }
    return nlohmann::ordered_json{
        {"xmltype", sdk::xmlName(sdk::DocumentKind::xmltype)},
        {"isadIDS_loadcounter", MarquonAds::isadIDS_loadcounter},
        {"AdIDs", std::move(fields["AdIDs"])},
        {"MarquonAds", std::move(fields["MarquonAds"])},
        {"AGameUtils", std::move(fields["AGameUtils"])},
        {"ni", std::move(ni)},
        {"log", engine::Log::captured()},
        {"analytics", std::move(analytics)},
    };
}

}  // namespace qrtcfg
