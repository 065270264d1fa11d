// The game executable.
//
//     stunt --headless --seconds 30               the boot against the demo configuration server
//     stunt --headless --seconds 5 --offline      the same phone without a network
//     stunt --headless --script play.txt --seed 7 --trace press,store,scene
//     stunt --autopilot 7                         the autopilot plays level 7 from the menu
//     stunt                                       the window: a player plays
//
// Headless runs use a virtual clock and print a trace, one line per event; its format is
// documented in the help text (kTraceHelp). The demo build starts a loopback HTTP server before the
// boot that serves the encrypted account and online game documents (the asset folder's "server"
// folder), which is where the local configuration's addresses point.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/autopilot_run.h"
#include "app/demo_server.h"
#include "app/script.h"
#include "app/windowed_run.h"
#include "engine/application.h"
#include "engine/files.h"
#include "engine/graphics_preset.h"
#include "engine/key_value_store.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "game/autopilot.h"
#include "game/track.h"
#include "platform/device.h"
#include "platform/sandbox/sandbox.h"
#include "platform/settings_file.h"
#include "scenes/build_list.h"

namespace {

struct Options {
    bool headless = false;
    std::optional<double> seconds;  // none: until the game quits
    bool offline = false;
    bool documentsOnly = false;
    std::filesystem::path settingsFile;
    std::filesystem::path dataFolder;   // empty: the player's data folder (defaultDataFolder)
    std::filesystem::path assetFolder;  // empty: the "assets" folder of the build tree
    std::filesystem::path script;       // empty: no script
    std::uint32_t seed = 1;             // headless runs repeat exactly
    std::set<std::string, std::less<>> traceKinds;  // empty: every kind
    std::optional<int> autopilotLevel;  // none: nobody plays but the script or the player
    std::filesystem::path screenshot;   // empty: none; else a PNG of the last frame at the end
    std::optional<engine::GraphicsPreset> graphics;  // none: the kept one, or a measurement's
};

constexpr std::string_view kTraceKinds[] = {"log",   "scene", "ad",     "mediation", "analytics", "link",
                                            "store", "time",  "volume", "active",    "text",      "press"};

constexpr const char* kScriptHelp =
    "script: one command a line, \"at SECONDS COMMAND\", SECONDS since launch (virtual when headless);\n"
    "  # starts a comment. A malformed line stops the run before it starts.\n"
    "  press OPERATION [INT]   click the active, interactable button of the operation (and argument)\n"
    "  await OPERATION [INT]   from then on, press it in the first frame its button can be clicked\n"
    "                          (later commands do not wait for it)\n"
    "  axis NAME VALUE         hold an input axis at -1..1 (Horizontal, Vertical)\n"
    "  key NAME down|up        a key (A..Z, Up, Down, Left, Right, Space, Return, Escape, ...)\n"
    "  autopilot on|off        the autopilot drives the player's car, or hands it back\n"
    "  ad close|complete|skip|click  what the player does to the full-screen ad on screen (none: nothing)\n"
    "  screenshot FILE         a PNG of the window (windowed runs)\n"
    "  quit                    end the run\n";

// The trace's one description; people and tools read the trace, so it stays as written here.
constexpr const char* kTraceHelp =
    "trace: one line per event, \"SECONDS<TAB>KIND<TAB>TEXT\", SECONDS since launch with 3 decimals\n"
    "  log        a platform log line, as written\n"
    "  scene      \"load INDEX NAME single|additive\", \"unload INDEX\"\n"
    "  ad         a sandbox ad network's call or callback\n"
    "  mediation  a mediation decision: \"call NETWORK.OPERATION\" for what it asks of a network, and\n"
    "             \"ask OPERATION [ARGUMENT]\" when the game asks the ad layer (\"ask showAd gp\",\n"
    "             \"ask Load_Instertitial_GP_Ad\" after the ad delay, \"ask Load_Banner_Ad\")\n"
    "  analytics  \"SERVICE EVENT VALUE\"\n"
    "  link       a link opened\n"
    "  store      \"KEY=VALUE\" on every write of a game or SDK key\n"
    "  time       the time scale, when it changes\n"
    "  volume     the listener volume, when it changes\n"
    "  active     \"PATH on|off\" when code switches an object after its scene was built\n"
    "             (PATH: names from the scene root, \"Canvas/MainPanel\")\n"
    "  text       \"PATH=TEXT\" when code changes a UI text\n"
    "  press      \"OPERATION [ARGUMENT]\" for each button click; \"OPERATION [ARGUMENT] refused\"\n"
    "             when a script's press finds no active, interactable button for it\n";

void printUsage() {
    std::puts(
        "usage: stunt [--headless] [--seconds S] [--offline] [--documents-only] [--settings FILE] [--assets DIR]\n"
        "             [--data DIR] [--screenshot FILE] [--script FILE] [--seed N] [--trace KINDS] [--autopilot L]\n"
        "             [--graphics P]\n"
        "  --headless       run without a window on a virtual clock and print the trace\n"
        "  --seconds S      run S seconds (of virtual time when headless), then quit\n"
        "  --offline        the device has no network\n"
        "  --documents-only the demo server answers only the configuration documents\n"
        "  --settings FILE  device and sandbox settings (JSON)\n"
        "  --assets DIR     asset folder (default: the build's asset folder)\n"
        "  --data DIR       persistent data folder (default $XDG_DATA_HOME/stunt-car-extreme,\n"
        "                   else ~/.local/share/stunt-car-extreme)\n"
        "  --screenshot FILE  windowed: write a PNG of the last frame when the run ends\n"
        "  --graphics P     windowed: the graphics preset, low, medium or high, kept for later runs\n"
        "                   (without it: the kept one; the first windowed launch measures the machine)\n"
        "  --script FILE    play the timed commands of FILE (below)\n"
        "  --seed N         seed of the random numbers (default 1): one script and seed, one trace\n"
        "  --trace KINDS    print only these trace kinds (comma list)\n"
        "  --autopilot L    from the menu, pick level L (0-14; opening every level if L is not open yet),\n"
        "                   drive car model 0 and let the autopilot drive it");
    std::fputs(kScriptHelp, stdout);
    std::fputs(kTraceHelp, stdout);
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
        } else if (arg == "--script" && hasValue) {
            options.script = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            const std::string_view text = argv[++i];
            const auto result = std::from_chars(text.data(), text.data() + text.size(), options.seed);
            if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
                std::fprintf(stderr, "stunt: --seed needs a whole number from 0 to 4294967295, not '%s'\n", argv[i]);
                return false;
            }
        } else if (arg == "--autopilot" && hasValue) {
            const std::string_view text = argv[++i];
            int level = -1;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), level);
            if (result.ec != std::errc() || result.ptr != text.data() + text.size() || level < 0 ||
                level >= game::kLevelCount) {
                std::fprintf(stderr, "stunt: --autopilot needs a level from 0 to %d, not '%s'\n",
                             game::kLevelCount - 1, argv[i]);
                return false;
            }
            options.autopilotLevel = level;
        } else if (arg == "--trace" && hasValue) {
            for (std::string_view kinds = argv[++i]; !kinds.empty();) {
                const std::size_t comma = std::min(kinds.find(','), kinds.size());
                const std::string_view kind = kinds.substr(0, comma);
                if (comma > 0 && std::find(std::begin(kTraceKinds), std::end(kTraceKinds), kind) == std::end(kTraceKinds)) {
                    std::fprintf(stderr, "stunt: --trace: no trace kind '%.*s' (see --help)\n", int(kind.size()),
                                 kind.data());
                    return false;
                }
                if (comma > 0) options.traceKinds.emplace(kind);
                kinds.remove_prefix(std::min(comma + 1, kinds.size()));
            }
        } else if (arg == "--graphics" && hasValue) {
            options.graphics = engine::presetNamed(argv[++i]);
            if (!options.graphics) {
                std::fprintf(stderr, "stunt: --graphics takes low, medium or high\n");
                return false;
            }
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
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

// Reads the script named on the command line; false after saying what is wrong where.
bool loadScript(const std::filesystem::path& file, std::vector<app::ScriptCommand>& commands) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "stunt: cannot read the script %s\n", file.string().c_str());
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto parsed = app::parseScript(text, file.string());
    if (!parsed) {
        std::fprintf(stderr, "stunt: %s\n", parsed.error().c_str());
        return false;
    }
    commands = std::move(*parsed);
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
    std::vector<app::ScriptCommand> commands;
    if (!options.script.empty() && !loadScript(options.script, commands)) return 2;
    if (options.dataFolder.empty()) options.dataFolder = defaultDataFolder();
    if (options.dataFolder.empty()) {
        std::fprintf(stderr, "stunt: no home folder to keep the game's data in; choose one with --data DIR\n");
        return 2;
    }

    engine::RuntimeSettings settings;
    settings.randomSeed = options.seed;
    auto backend = app::openBackend(options.headless);
    if (!backend) {
        std::fprintf(stderr, "stunt: %s (--headless runs without a window)\n", backend.error().c_str());
        return 1;
    }
    engine::Backend* window = backend->backend.get();
    engine::Runtime runtime(settings, std::move(backend->clock), std::move(backend->backend));
    // The trace listens before the store opens: a damaged store moved aside must leave its line.
    engine::Trace::setListener([&options](double seconds, std::string_view kind, std::string_view text) {
        if (options.traceKinds.empty() || options.traceKinds.count(kind)) printTraceLine(seconds, kind, text);
    });
    engine::Files::configure({.assetFolder = options.assetFolder, .dataFolder = options.dataFolder});
    if (const engine::Status opened = engine::Prefs::open(options.dataFolder / engine::kPrefsFileName); !opened) {
        std::fprintf(stderr, "stunt: %s\n", opened.error().c_str());
        return 1;
    }
    if (!options.settingsFile.empty() && !applySettingsFile(options.settingsFile)) return 2;
    if (options.offline) platform::Device::setReachability(platform::Reachability::NotReachable);
    if (!options.headless) {
        app::chooseGraphics(*window, options.graphics);
        app::letThePlayerAct();
    }

    demo::DemoServer server;
    if (!options.offline) {
        demo::DemoServerSettings serverSettings;
        serverSettings.documentsOnly = options.documentsOnly;
        if (const engine::Status started = server.start(options.assetFolder / "server", serverSettings); !started)
            std::fprintf(stderr, "stunt: %s; the configuration documents will not download\n",
                         started.error().c_str());
    }

    scenes::addBuildList();
    app::ScriptPlayer script(std::move(commands), {.autopilot = game::Autopilot::engage,
                                                   .screenshot = [&runtime](const std::string& file) {
                                                       return runtime.backend().requestScreenshot(file);
                                                   }});
    std::optional<app::AutopilotRun> autopilot;
    if (options.autopilotLevel) autopilot.emplace(*options.autopilotLevel);
    runtime.start(0);
    script.runDue(engine::Time::realtimeSinceStartup());
    while (!engine::Application::quitRequested() &&
           (!options.seconds || engine::Time::realtimeSinceStartup() < *options.seconds)) {
        runtime.step();
        script.runDue(engine::Time::realtimeSinceStartup());
        if (autopilot) autopilot->step();
    }
    if (!options.screenshot.empty() && runtime.backend().requestScreenshot(options.screenshot.string()))
        runtime.backend().render();
    std::fflush(stdout);
    // What the run fetched from the demo server, for whoever checks what came from caches.
    for (const std::string& line : server.answered()) std::fprintf(stderr, "demo server answered %s\n", line.c_str());
    engine::Prefs::close();
    return 0;
}
