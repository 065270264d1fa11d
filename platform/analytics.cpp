#include "platform/analytics.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/process_state.h"
#include "engine/time.h"
#include "engine/trace.h"

namespace platform {

namespace {

struct AnalyticsState {
    AnalyticsSettings settings;
    std::string facebookAppId;  // settings.facebookAppId from configure() until setAppId
    bool facebookInitialized = false;
    bool flurryStarted = false;
    std::string flurryAndroidKey;
    std::string flurryIosKey;
    std::vector<AnalyticsEvent> events;
    // Kept open between events: opening the file for every event cost more than the rest of an
    // ad call together.
    std::ofstream file;
    std::filesystem::path filePath;
    bool writeFailureLogged = false;
    // Bumped by every reset, so an init completion of an earlier launch does nothing.
    int generation = 0;
};

AnalyticsState& state() {
    static AnalyticsState s;
    return s;
}

const bool registered = engine::ProcessState::add([] {
    AnalyticsState fresh;
    fresh.generation = state().generation + 1;
    std::swap(state(), fresh);
});

std::string formatValue(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The file is a log: appending a line is enough, a torn last line after a crash is acceptable.
void appendLine(const AnalyticsEvent& event) {
    AnalyticsState& s = state();
    nlohmann::json line = {
        {"service", event.service}, {"name", event.name}, {"value", event.value}, {"time", event.time}};
    auto path = engine::Files::resolve(engine::Folder::Data, Analytics::fileName);
    std::string failure;
    if (!path) {
        failure = path.error();
    } else {
        if (!s.file.is_open() || s.filePath != *path) {
            std::error_code error;
            std::filesystem::create_directories(path->parent_path(), error);
            // A FIFO or device in the file's place would block the open or swallow the events.
            const auto status = std::filesystem::status(*path, error);
            if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
                s.file = std::ofstream();
            else
                s.file = std::ofstream(*path, std::ios::app | std::ios::binary);
            s.filePath = *path;
        }
        if (s.file.is_open()) {
            s.file << line.dump() << '\n';
            s.file.flush();
        }
        if (!s.file.is_open() || !s.file) {
            failure = "cannot append to " + path->string();
            s.file = std::ofstream();  // reopened with the next event
        }
    }
    if (!failure.empty() && !s.writeFailureLogged) {
        s.writeFailureLogged = true;
        engine::Log::write("Analytics: " + failure);
    }
}

void record(std::string_view service, std::string_view name, double value) {
    AnalyticsEvent event{std::string(service), std::string(name), value, engine::Time::realtimeSinceStartup()};
    state().events.push_back(event);
    appendLine(event);
    engine::Trace::emit("analytics", event.service + " " + event.name + " " + formatValue(event.value));
}

}  // namespace

void FacebookSdk::configure(const AnalyticsSettings& settings) {
    state().settings = settings;
    state().facebookAppId = settings.facebookAppId;
}

bool FacebookSdk::isInitialized() { return state().facebookInitialized; }

void FacebookSdk::init(std::function<void()> onInitComplete) {
    int generation = state().generation;
    engine::RealTimer::after(state().settings.facebookInitSeconds,
                             [generation, onInitComplete = std::move(onInitComplete)] {
                                 if (state().generation != generation) return;
                                 state().facebookInitialized = true;
                                 if (onInitComplete) onInitComplete();
                             });
}

void FacebookSdk::activateApp() {
    if (!isInitialized()) {
        engine::Log::write("Facebook SDK: activateApp called before init; ignored");
        return;
    }
    record("facebook", "fb_mobile_activate_app", 0);
}

void FacebookSdk::logAppEvent(std::string_view name, double value) {
    if (!isInitialized()) {
        engine::Log::write("Facebook SDK: logAppEvent called before init; ignored: " + std::string(name));
        return;
    }
    record("facebook", name, value);
}

void FacebookSdk::setAppId(std::string_view id) { state().facebookAppId = id; }

const std::string& FacebookSdk::appId() { return state().facebookAppId; }

void FlurryAnalytics::start(std::string_view androidKey, std::string_view iosKey) {
    AnalyticsState& s = state();
    s.flurryStarted = true;
    s.flurryAndroidKey = androidKey;
    s.flurryIosKey = iosKey;
}

bool FlurryAnalytics::isStarted() { return state().flurryStarted; }

const std::string& FlurryAnalytics::androidKey() { return state().flurryAndroidKey; }

const std::string& FlurryAnalytics::iosKey() { return state().flurryIosKey; }

void FlurryAnalytics::logEvent(std::string_view name) { record("flurry", name, 0); }

const std::vector<AnalyticsEvent>& Analytics::events() { return state().events; }

}  // namespace platform
