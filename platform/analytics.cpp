#include "platform/analytics.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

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
    // The file is found at the launch's first event and kept open. Lines collect in the stream's
    // buffer and reach the file once a frame (a system call per event cost more than the rest of
    // an ad call), and when the launch ends: the stream flushes as it closes.
    std::ofstream file;
    std::optional<std::filesystem::path> filePath;
    bool flushPosted = false;
    bool writeFailureLogged = false;
    // Bumped by every reset, so an init completion of an earlier launch does nothing.
    int generation = 0;
};

AnalyticsState& state() {
    static AnalyticsState s;
    return s;
}

// The fresh state takes the next generation before the swap; the old one, with its open file, is
// destroyed when the lambda returns.
const bool registered = engine::ProcessState::add([] {
    AnalyticsState fresh;
    fresh.generation = state().generation + 1;
    std::swap(state(), fresh);
});

void logWriteFailure(const std::string& failure) {
    AnalyticsState& s = state();
    if (s.writeFailureLogged) return;
    s.writeFailureLogged = true;
    engine::Log::write("Analytics: " + failure);
}

// The line's number as JSON: the shortest text that reads back as the same double.
void appendNumber(std::string& line, double value) {
    if (!std::isfinite(value)) {
        line += "null";
        return;
    }
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    line.append(text, end);
    if (std::string_view(text, std::size_t(end - text)).find_first_of(".e") == std::string_view::npos) line += ".0";
}

void appendString(std::string& line, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    line += '"';
    for (const char c : text) {
        switch (c) {
            case '"': line += "\\\""; break;
            case '\\': line += "\\\\"; break;
            case '\n': line += "\\n"; break;
            case '\r': line += "\\r"; break;
            case '\t': line += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    line += "\\u00";
                    line += hex[(c >> 4) & 0xf];
                    line += hex[c & 0xf];
                } else {
                    line += c;
                }
        }
    }
    line += '"';
}

void flush() {
    AnalyticsState& s = state();
    s.flushPosted = false;
    if (!s.file.is_open()) return;
    s.file.flush();
    if (!s.file) {
        logWriteFailure("cannot append to " + s.filePath->string());
        s.file = std::ofstream();  // reopened with the next event
    }
}

bool openFile() {
    AnalyticsState& s = state();
    if (!s.filePath) {
        auto path = engine::Files::resolve(engine::Folder::Data, Analytics::fileName);
        if (!path) {
            logWriteFailure(path.error());
            return false;
        }
        s.filePath = std::move(*path);
    }
    std::error_code error;
    std::filesystem::create_directories(s.filePath->parent_path(), error);
    // A FIFO or device in the file's place would block the open or swallow the events.
    const auto status = std::filesystem::status(*s.filePath, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        logWriteFailure("not a regular file: " + s.filePath->string());
        return false;
    }
    s.file = std::ofstream(*s.filePath, std::ios::app | std::ios::binary);
    if (!s.file) {
        logWriteFailure("cannot append to " + s.filePath->string());
        s.file = std::ofstream();
        return false;
    }
    return true;
}

// The file is a log: appending a line is enough, a torn last line after a crash is acceptable.
void appendLine(const AnalyticsEvent& event) {
    AnalyticsState& s = state();
    if (!s.file.is_open() && !openFile()) return;
    std::string line = "{\"service\":";
    appendString(line, event.service);
    line += ",\"name\":";
    appendString(line, event.name);
    line += ",\"value\":";
    appendNumber(line, event.value);
    line += ",\"time\":";
    appendNumber(line, event.time);
    line += "}\n";
    s.file.write(line.data(), std::streamsize(line.size()));
    if (!s.flushPosted) {
        s.flushPosted = true;
        // The posts run at the start of the next frame, also while the game is covered (paused).
        engine::MainThread::post([generation = s.generation] {
            if (state().generation == generation) flush();
        });
    }
}

// The trace's number: six significant digits, as the trace has always shown them ("1", "0.5").
std::string traceValue(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
    return std::string(text, end);
}

void record(std::string_view service, std::string_view name, double value) {
    const AnalyticsEvent& event = state().events.emplace_back(
        AnalyticsEvent{std::string(service), std::string(name), value, engine::Time::realtimeSinceStartup()});
    appendLine(event);
    if (engine::Trace::listening())
        engine::Trace::emit("analytics", event.service + " " + event.name + " " + traceValue(event.value));
}

}  // namespace

void FacebookSdk::configure(const AnalyticsSettings& settings) {
    state().settings = settings;
    // This also discards an identifier set earlier through setAppId().
    state().facebookAppId = settings.facebookAppId;
}

bool FacebookSdk::isInitialized() { return state().facebookInitialized; }

void FacebookSdk::init(std::function<void()> onInitComplete) {
    int generation = state().generation;
    engine::RealTimer::after(state().settings.facebookInitSeconds,
                             [generation, onInitComplete = std::move(onInitComplete)] {
                                 if (state().generation != generation) return;
                                 // The flag goes up before the callback so that activateApp()
                                 // called from it is accepted.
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

// Recorded whether or not start() was called; only the Facebook side has a gate.
void FlurryAnalytics::logEvent(std::string_view name) { record("flurry", name, 0); }

// The reference is to the live list: a later event may reallocate it, so iterators into it do not
// last.
const std::vector<AnalyticsEvent>& Analytics::events() { return state().events; }

}  // namespace platform
