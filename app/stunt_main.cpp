// The game executable.
//
//     stunt --headless --seconds 30               the boot against the demo configuration server
//     stunt --headless --seconds 5 --offline      the same phone without a network
//     stunt                                       the window: a player plays
//     stunt --headless --seconds 40 --press 6:on_CloseButton   a scripted player closes the house ad
//
// Headless runs use a virtual clock and print a trace, one line per event:
// "<seconds since launch>\t<kind>\t<text>". The demo build starts a loopback HTTP server before the
// boot that serves the encrypted account and online game documents (the asset folder's "server"
// folder), which is where the local configuration's addresses point.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_server.h"
#include "app/windowed_run.h"
#include "engine/application.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "platform/device.h"
#include "platform/sandbox/sandbox.h"
#include "platform/settings_file.h"
#include "scenes/build_list.h"

namespace {

// A button the scripted player presses, by its operation, once the run is this old (real seconds).
struct ScriptedPress {
    double seconds = 0.0;
    std::string operation;
};

struct Options {
    bool headless = false;
    std::optional<double> seconds;  // none: until the game quits
    bool offline = false;
    bool documentsOnly = false;
    std::filesystem::path settingsFile;
    std::filesystem::path dataFolder;   // empty: the player's data folder (defaultDataFolder)
    std::filesystem::path assetFolder;  // empty: the "assets" folder of the build tree
    std::filesystem::path screenshot;   // empty: none; else a PNG of the last frame at the end
    std::vector<ScriptedPress> presses;  // in the order given
};

void printUsage() {
    std::puts(
        "usage: stunt [--headless] [--seconds S] [--offline] [--documents-only] [--settings FILE] [--assets DIR]\n"
        "             [--data DIR] [--screenshot FILE] [--press S:OPERATION]...\n"
        "  --headless       run without a window on a virtual clock and print the trace\n"
        "  --seconds S      run S seconds (of virtual time when headless), then quit\n"
        "  --offline        the device has no network\n"
        "  --documents-only the demo server answers only the configuration documents\n"
        "  --settings FILE  device and sandbox settings (JSON)\n"
        "  --assets DIR     asset folder (default: the build's asset folder)\n"
        "  --data DIR       persistent data folder (default $XDG_DATA_HOME/stunt-car-extreme,\n"
        "                   else ~/.local/share/stunt-car-extreme)\n"
        "  --screenshot FILE  windowed: write a PNG of the last frame when the run ends\n"
        "  --press S:OPERATION  press the button bound to OPERATION once S seconds have passed\n"
        "                   (the first that can be clicked then; nothing when none can)");
}

// The build puts the asset folder beside the folder of the executable (build/<kind>/assets).
std::filesystem::path defaultAssetFolder(const char* argv0) {
    std::error_code error;
    auto executable = std::filesystem::canonical("/proc/self/exe", error);
    if (error) executable = std::filesystem::absolute(argv0);
    return executable.parent_path().parent_path() / "assets";
}

// Where a player's progress lives unless --data says otherwise: the user's data folder of the
// desktop ($XDG_DATA_HOME, which must be absolute to count, else ~/.local/share), in a folder of
// the game's own. Empty when there is no home folder to put it in.
std::filesystem::path defaultDataFolder() {
    constexpr const char* kFolderName = "stunt-car-extreme";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / kFolderName;
    const char* home = std::getenv("HOME");
    if (home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "share" / kFolderName;
    return {};
}

bool parseSeconds(std::string_view text, double& seconds) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && seconds >= 0.0;
}

// Returns false (after saying why) when the command line is not understood.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--offline") {
            options.offline = true;
        } else if (arg == "--documents-only") {
            options.documentsOnly = true;
        } else if (arg == "--seconds" && hasValue) {
            double seconds = 0.0;
            if (!parseSeconds(argv[++i], seconds)) {
                std::fprintf(stderr, "stunt: --seconds needs a number of seconds, not '%s'\n", argv[i]);
                return false;
            }
            options.seconds = seconds;
        } else if (arg == "--settings" && hasValue) {
            options.settingsFile = argv[++i];
        } else if (arg == "--data" && hasValue) {
            options.dataFolder = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            options.assetFolder = argv[++i];
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--press" && hasValue) {
            const std::string_view press = argv[++i];
            const auto colon = press.find(':');
            ScriptedPress scripted;
            if (colon == std::string_view::npos || colon + 1 == press.size() ||
                !parseSeconds(press.substr(0, colon), scripted.seconds)) {
                std::fprintf(stderr, "stunt: --press needs SECONDS:OPERATION, not '%s'\n", argv[i]);
                return false;
            }
            scripted.operation = std::string(press.substr(colon + 1));
            options.presses.push_back(std::move(scripted));
        } else if (arg == "--help" || arg == "-h") {
            printUsage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "stunt: unknown or incomplete option '%s'\n", argv[i]);
            printUsage();
            return false;
        }
    }
    return true;
}

// Reads the settings file into the device and the sandbox networks; false after saying why.
bool applySettingsFile(const std::filesystem::path& file) {
    platform::sandbox::SandboxFileSettings sandbox;
    auto settings = platform::SettingsFile::load(file, sandbox.sections());
    if (!settings) {
        std::fprintf(stderr, "stunt: %s\n", settings.error().c_str());
        return false;
    }
    platform::SettingsFile::apply(*settings);
    sandbox.apply();
    return true;
}

void printTraceLine(double seconds, std::string_view kind, std::string_view text) {
    const std::string line = engine::Trace::format(seconds, kind, text);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;
    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr, "stunt: --screenshot needs the window (leave out --headless)\n");
        return 2;
    }
    if (options.assetFolder.empty()) options.assetFolder = defaultAssetFolder(argv[0]);
    if (options.dataFolder.empty()) options.dataFolder = defaultDataFolder();
    if (options.dataFolder.empty()) {
        std::fprintf(stderr, "stunt: no home folder to keep the game's data in; choose one with --data DIR\n");
        return 2;
    }

    engine::RuntimeSettings settings;
    settings.randomSeed = 1;  // headless runs repeat exactly
    auto backend = app::openBackend(options.headless);
    if (!backend) {
        std::fprintf(stderr, "stunt: %s (--headless runs without a window)\n", backend.error().c_str());
        return 1;
    }
    engine::Runtime runtime(settings, std::move(backend->clock), std::move(backend->backend));
    // The trace listens before the store opens: a damaged store moved aside must leave its line.
    engine::Trace::setListener(printTraceLine);
    engine::Files::configure({.assetFolder = options.assetFolder, .dataFolder = options.dataFolder});
    if (const engine::Status opened = engine::Prefs::open(options.dataFolder / engine::kPrefsFileName); !opened) {
        std::fprintf(stderr, "stunt: %s\n", opened.error().c_str());
        return 1;
    }
    if (!options.settingsFile.empty() && !applySettingsFile(options.settingsFile)) return 2;
    if (options.offline) platform::Device::setReachability(platform::Reachability::NotReachable);
    if (!options.headless) app::letThePlayerAct();

    demo::DemoServer server;
    if (!options.offline) {
        demo::DemoServerSettings serverSettings;
        serverSettings.documentsOnly = options.documentsOnly;
        if (const engine::Status started = server.start(options.assetFolder / "server", serverSettings); !started)
            std::fprintf(stderr, "stunt: %s; the configuration documents will not download\n",
                         started.error().c_str());
    }

    scenes::addBuildList();
    runtime.start(0);
    std::size_t nextPress = 0;
    while (!engine::Application::quitRequested() &&
           (!options.seconds || engine::Time::realtimeSinceStartup() < *options.seconds)) {
        for (; nextPress < options.presses.size() &&
               options.presses[nextPress].seconds <= engine::Time::realtimeSinceStartup();
             ++nextPress)
            engine::Ui::press(options.presses[nextPress].operation);
        runtime.step();
    }
    if (!options.screenshot.empty() && runtime.backend().requestScreenshot(options.screenshot.string()))
        runtime.backend().render();
    std::fflush(stdout);
    // What the run fetched from the demo server, for whoever checks what came from caches.
    for (const std::string& line : server.answered()) std::fprintf(stderr, "demo server answered %s\n", line.c_str());
    engine::Prefs::close();
    return 0;
}
