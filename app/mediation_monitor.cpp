/*
 * Draws a Dear ImGui window from the current state of the ad code, reading it afresh in each
 * frame. Apart from the document server's address, which is set from outside, it keeps no copy of
 * what it shows. The configuration, the readiness table and the decisions need no ad manager; the
 * order lists and counters are drawn only once its instance exists. The decisions are picked out
 * of the analytics events by service and by words in their names.
 */
#include "app/mediation_monitor.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "mediation/ad_networks.h"
#include "mediation/adapter_calls.h"
#include "mediation/adapter_contract.h"
#include "mediation/ads_main_manager_controller.h"
#include "platform/ad_network.h"
#include "platform/analytics.h"
#include "sdk/ad_ids.h"
#include "sdk/config_tables.h"
#include "sdk/document_kind.h"
#include "sdk/marquon_ads.h"

namespace app {

namespace {
// Pixels between the monitor and the window's edges where it opens and at most.
constexpr float kMonitorMargin = 16.0f;

using mediation::AdAdapters;
using mediation::AdNetwork;
namespace calls = mediation::calls;

std::string documentServer;  // set once before the run

// Indexed by the controller's lastattempt in drawCounters, so the order of the entries carries
// their meaning.
constexpr const char* kHouseSources[] = {"StartApp", "GIF screen", "full-screen picture", "StartApp (wrapped)"};

// Ad events are the analytics events mediation reports when it shows or falls back.
bool isAdEvent(std::string_view name) {
    // A case-sensitive search for the word anywhere in the name, which is why both "ADShow" and
    // "Ad show" are listed. A new event whose name holds none of these words does not appear among
    // the decisions.
    for (std::string_view word :
         {"ADShow", "Ad show", "RewardVideo", "Banner", "Video Reward", "Direct Ad Calling", "NotATALL", "StartApp"})
        if (name.find(word) != std::string_view::npos) return true;
    return false;
}

// What stands behind a network for mediation: the kinds of its registered adapters.
std::string registered(AdNetwork network) {
    // The letters come in a fixed order: "IRB" for a network with all three adapters, "IB" for one
    // without rewarded videos, and an empty cell for one with none.
    std::string kinds;
    if (AdAdapters::interstitial(network)) kinds += "I";
    if (AdAdapters::rewarded(network)) kinds += "R";
    if (AdAdapters::banner(network)) kinds += "B";
    return kinds;
}

void readiness(bool ready) {
    if (ready)
        ImGui::TextColored({0.4f, 0.9f, 0.4f, 1}, "ready");
    else
        ImGui::TextDisabled("-");
}

void drawConfiguration() {
    ImGui::TextWrapped("document server: %s", documentServer.empty() ? "-" : documentServer.c_str());
    // The std::string supplies the terminating null that %s needs, and it lives until the call has
    // returned.
    ImGui::Text("configuration document: %s", std::string(sdk::xmlName(sdk::DocumentKind::xmltype)).c_str());
    ImGui::Text("ad delay: %s s", AdIDs::AdDelayValue.c_str());
    ImGui::Text("round robin: interstitials %s, banners %s, videos %s", MarquonAds::Ad_RoundRobin ? "on" : "off",
                MarquonAds::BannerAd_RoundRobin ? "on" : "off", MarquonAds::VideoAd_RoundRobin ? "on" : "off");
    ImGui::Text("StartApp %s", MarquonAds::AD_DisableStartApp ? "disabled" : "enabled");
}

void drawReadiness() {
    // When BeginTable returns false, EndTable must not be called, hence the early return. The 5
    // has to match the titles below and the TableNextColumn calls of a row; a new column needs a
    // change in all three places.
    if (!ImGui::BeginTable("readiness", 5,
                           ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit))
        return;
    for (const char* title : {"network", "interstitial", "rewarded", "banner shown", "registered"})
        ImGui::TableSetupColumn(title);
    ImGui::TableHeadersRow();
    for (const platform::AdNetworkInfo& info : platform::kAdNetworks) {
        const AdNetwork network = info.network;
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(std::string(info.displayName).c_str());
        ImGui::TableNextColumn();
        readiness(calls::interstitialReady(network));
        ImGui::TableNextColumn();
        readiness(calls::rewardedReady(network));
        ImGui::TableNextColumn();
        // In this column "ready" means that a banner is on screen now, not that one could be
        // shown.
        readiness(calls::bannerShowing(network));
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(registered(network).c_str());
    }
    ImGui::EndTable();
}

void drawCounters(const AdsMainManagerController& c) {
    // The count is reduced to a slot within the round: a count of 7 with 5 networks shows slot 2.
    ImGui::Text("round robin: slot %d of %d, failed slots %d (gives up at %d)", c.count_Network % c.total_AdNetwork,
                c.total_AdNetwork, c.max_attempt, c.total_attempt);
    ImGui::Text("house fall-back: next %s, tried %d (gives up at %d)",
                kHouseSources[std::size_t(c.lastattempt) % std::size(kHouseSources)], c.countlastattempt,
                c.lasttotalattempt);
    ImGui::Text("banner round robin step %d", c.ban_attempt);
    ImGui::Text("banners: admob %d, fb %d, applovin %d, unity %d, native on screen %d", c.is_admobbaner,
                c.is_facebookbaner, c.is_ApLovinbaner, c.is_unitybanner, c.is_nativebanercheck);
}

// Each placement's order list as mediation walks it next, with each network's readiness now.
void drawOrders(const AdsMainManagerController& c) {
    for (const sdk::PlacementInfo& placement : sdk::kPlacements) {
        std::string line = std::string(placement.name) + ":";
        for (const std::string& key : c.orderList(sdk::mpIdOf(placement.placement))) {
            line += " " + key;
            const platform::AdNetworkInfo* network = platform::adNetworkByKey(key);
            const bool rewardedList = placement.kind == sdk::PlacementKind::RewardedVideo;
            // A key that names no known network gives a null pointer; it is still listed, but
            // without a star.
            if (network &&
                (rewardedList ? calls::rewardedReady(network->network) : calls::interstitialReady(network->network)))
                line += "*";
        }
        ImGui::TextWrapped("%s", line.c_str());
    }
    ImGui::TextDisabled("* ready now");
}

// The latest decisions, newest first: what mediation reported as it showed or fell back.
void drawDecisions() {
    const auto& events = platform::Analytics::events();
    int shown = 0;
    // Only events that pass the filter count towards the 14, so a run of other events does not
    // push the decisions out of the list.
    for (auto it = events.rbegin(); it != events.rend() && shown < 14; ++it) {
        if (it->service != "flurry" || !isAdEvent(it->name)) continue;
        ImGui::Text("%8.2f s  %s", it->time, it->name.c_str());
        ++shown;
    }
    if (shown == 0) ImGui::TextDisabled("no ad decisions yet");
}
}  // namespace

void setDocumentServer(std::string address) { documentServer = std::move(address); }

void drawMediationMonitor() {
    // Inside the game's window whatever its size: what does not fit scrolls.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // In a window of 800 x 600 the monitor may grow to 768 x 568. The outer max keeps the limit
    // positive when the window is smaller than its two margins.
    const ImVec2 largest(std::max(kMonitorMargin, display.x - 2 * kMonitorMargin),
                         std::max(kMonitorMargin, display.y - 2 * kMonitorMargin));
    // Position and size are only suggestions for the first time; after that, what the user or the
    // saved ImGui settings chose is kept.
    ImGui::SetNextWindowPos({kMonitorMargin, kMonitorMargin}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({560, 640}, ImGuiCond_FirstUseEver);
    // The minimum is held down to the maximum, or a small window would give contradicting limits:
    // at a width of 200 both become 168 instead of 240 and 168.
    ImGui::SetNextWindowSizeConstraints({std::min(240.0f, largest.x), std::min(160.0f, largest.y)}, largest);
    ImGui::SetNextWindowBgAlpha(0.9f);
    const bool open = ImGui::Begin("Mediation monitor (F1)");
    // Moved or left behind by a shrinking window, it comes back inside.
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    // With a display 800 wide, a monitor 560 wide at x = 700 moves to 240. When the monitor is
    // larger than the display the inner max makes the upper bound 0, since std::clamp needs a
    // lower bound no greater than the upper one, and the top-left corner stays visible.
    const ImVec2 inside(std::clamp(at.x, 0.0f, std::max(0.0f, display.x - size.x)),
                        std::clamp(at.y, 0.0f, std::max(0.0f, display.y - size.y)));
    if (inside.x != at.x || inside.y != at.y) ImGui::SetWindowPos(inside);
    if (open) {
        drawConfiguration();
        // Fetched again in each frame, because the manager may be created while the monitor is
        // already open.
        const AdsMainManagerController* controller = AdsMainManagerController::instance;
        if (ImGui::CollapsingHeader("Readiness", ImGuiTreeNodeFlags_DefaultOpen)) drawReadiness();
        if (!controller) {
            ImGui::TextDisabled("the ad manager is not created yet");
        } else {
            if (ImGui::CollapsingHeader("Order lists", ImGuiTreeNodeFlags_DefaultOpen)) drawOrders(*controller);
            if (ImGui::CollapsingHeader("Counters", ImGuiTreeNodeFlags_DefaultOpen)) drawCounters(*controller);
        }
        if (ImGui::CollapsingHeader("Latest decisions", ImGuiTreeNodeFlags_DefaultOpen)) drawDecisions();
    }
    // Dear ImGui wants End after every Begin, even when Begin returned false for a collapsed
    // window, so it stands outside the condition.
    ImGui::End();
}

}  // namespace app
