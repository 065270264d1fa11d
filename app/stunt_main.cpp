// The game executable.
//
//     stunt --headless --seconds 30               the boot against the demo configuration server
//     stunt --headless --seconds 5 --offline      the same phone without a network
//     stunt --headless --script play.txt --seed 7 --trace press,store,scene
//     stunt --autopilot 7                         the autopilot plays level 7 from the menu
//     stunt --documents try/                      the demo server serves the documents of try/
//     stunt                                       the window: a player plays
//
// Headless runs use a virtual clock and print a trace, one line per event; its format is
// documented in the help text (kTraceHelp). The demo build starts a loopback HTTP server before the
// boot that serves the encrypted account and online game documents (the asset folder's "server"
// folder), which is where the local configuration's addresses point.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/autopilot_run.h"
#include "app/demo_server.h"
#include "app/input_file.h"
#include "app/mediation_monitor.h"
#include "app/script.h"
#include "app/session_recording.h"
#include "app/trial_documents.h"
#include "app/windowed_run.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/background.h"
#include "engine/files.h"
#include "engine/graphics_preset.h"
#include "engine/key_value_store.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/web_request.h"
#include "game/autopilot.h"
#include "game/sound_switches.h"
#include "game/track.h"
#include "platform/device.h"
#include "platform/sandbox/sandbox.h"
#include "platform/settings_file.h"
#include "scenes/build_list.h"
#include "sdk/build_settings.h"

namespace {

struct Options {
    bool headless = false;
    std::optional<double> seconds;  // none: until the game quits
    bool offline = false;
    bool documentsOnly = false;
    std::filesystem::path settingsFile;
    std::filesystem::path dataFolder;                // empty: the player's data folder (defaultDataFolder)
    std::filesystem::path assetFolder;               // empty: the "assets" folder of the build tree
    std::filesystem::path script;                    // empty: no script
    std::uint32_t seed = 1;                          // headless runs repeat exactly
    std::set<std::string, std::less<>> traceKinds;   // empty: every kind
    std::optional<int> autopilotLevel;               // none: nobody plays but the script or the player
    std::filesystem::path screenshot;                // empty: none; else a PNG of the last frame at the end
    std::filesystem::path audioOut;                  // empty: none; else the headless run's mix as a wave file
    std::filesystem::path documents;                 // empty: the demo documents; else the folder served instead
    std::string server;                              // empty: the demo server; else the documents' address routed here
    std::filesystem::path record;                    // empty: none; else the window's session as a play script
    std::optional<engine::GraphicsPreset> graphics;  // none: the kept one, or a measurement's
};

// A settings file holds a few sections of numbers and names; a megabyte is far more than one needs.
constexpr std::size_t kMaxSettingsBytes = 1u << 20;

constexpr std::string_view kTraceKinds[] = {"log",   "scene", "ad",     "mediation", "analytics", "link",
                                            "store", "time",  "volume", "active",    "text",      "press"};

constexpr const char* kScriptHelp =
    "script: one command a line, \"at SECONDS COMMAND\", SECONDS since launch (virtual when headless);\n"
    "  # starts a comment. A malformed line stops the run before it starts. At most 16 MiB and\n"
    "  1000 await lines.\n"
    "  press OPERATION [INT]   click the button of the operation (and argument) as a finger would: an\n"
    "                          active, interactable one that no panel covers, once a frame\n"
    "  await OPERATION [INT]   from then on, press it in the first frame its button can be clicked\n"
    "                          (later commands do not wait for it)\n"
    "  axis NAME VALUE         hold an input axis at -1..1 (Horizontal, Vertical, Tilt)\n"
    "  key NAME down|up        a key (A..Z, Up, Down, Left, Right, Space, Return, Escape, ...)\n"
    "  hold OPERATION down|up  a finger on the operation's button (a pedal), or letting go\n"
    "  autopilot on|off        the autopilot drives the player's car, or hands it back\n"
    "  ad close|complete|skip|click  what the player does to the full-screen ad on screen (none: nothing)\n"
    "  screenshot FILE         a PNG of the window (windowed runs)\n"
    "  quit                    end the run\n"
    "  frame                   (in a --record recording) a frame of the window began; played with\n"
    "                          --headless, the frames start at these times\n"
    "  result JOB              (in a recording) the frame received the result of worker job JOB\n";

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
        "             [--data DIR] [--screenshot FILE] [--audio-out FILE] [--script FILE] [--seed N] [--trace KINDS]\n"
        "             [--autopilot L] [--documents DIR | --server URL] [--record FILE]\n"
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
        "  --audio-out FILE headless: mix the run's sound offline and write it to FILE when the run ends\n"
        "                   (a wave file, 22050 Hz stereo 16-bit; the same for one script and seed)\n"
        "  --record FILE    windowed: write what the player (and a --script) did, with each frame's time,\n"
        "                   as a play script; \"--headless --script FILE\" replays it to the same trace\n"
        "  --graphics P     windowed: this run's graphics preset, low, medium or high (without it: the\n"
        "                   settings panel's; the first windowed launch measures the machine to choose)\n"
        "  --script FILE    play the timed commands of FILE (below)\n"
        "  --seed N         seed of the random numbers (default 1): one script and seed, one trace\n"
        "  --trace KINDS    print only these trace kinds (comma list)\n"
        "  --autopilot L    from the menu, pick level L (0-14; opening every level if L is not open yet),\n"
        "                   drive car model 0 and let the autopilot drive it\n"
        "  --documents DIR  the demo server serves DIR in place of the demo documents: config/account.xml,\n"
        "                   config/game.xml (encrypted, or plain XML that it encrypts) and the house-ad\n"
        "                   pictures the documents name under http://127.0.0.1:8642/; they are linted first\n"
        "  --server URL     fetch the documents and house ads named under http://127.0.0.1:8642/ from\n"
        "                   URL (http or https) instead; no demo server starts");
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
                std::fprintf(stderr, "stunt: --autopilot needs a level from 0 to %d, not '%s'\n", game::kLevelCount - 1,
                             argv[i]);
                return false;
            }
            options.autopilotLevel = level;
        } else if (arg == "--trace" && hasValue) {
            for (std::string_view kinds = argv[++i]; !kinds.empty();) {
                const std::size_t comma = std::min(kinds.find(','), kinds.size());
                const std::string_view kind = kinds.substr(0, comma);
                if (comma > 0 &&
                    std::find(std::begin(kTraceKinds), std::end(kTraceKinds), kind) == std::end(kTraceKinds)) {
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
        } else if (arg == "--documents" && hasValue) {
            options.documents = argv[++i];
            std::error_code error;
            if (!std::filesystem::is_directory(options.documents, error)) {
                std::fprintf(stderr, "stunt: --documents needs a folder, not '%s'\n", argv[i]);
                return false;
            }
        } else if (arg == "--server" && hasValue) {
            auto address = app::serverAddress(argv[++i]);
            if (!address) {
                std::fprintf(stderr, "stunt: %s\n", address.error().c_str());
                return false;
            }
            options.server = std::move(*address);
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--audio-out" && hasValue) {
            options.audioOut = argv[++i];
        } else if (arg == "--record" && hasValue) {
            options.record = argv[++i];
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

// Reads a file named on the command line; false after saying why.
bool readInput(const std::filesystem::path& file, std::size_t maxBytes, std::string& text) {
    auto read = app::readInputFile(file, maxBytes);
    if (!read) {
        std::fprintf(stderr, "stunt: %s\n", read.error().c_str());
        return false;
    }
    text = std::move(*read);
    return true;
}

// Puts the settings file's text into the device and the sandbox networks; false after saying why.
bool applySettings(const std::filesystem::path& file, std::string_view text) {
    platform::sandbox::SandboxFileSettings sandbox;
    auto settings = platform::SettingsFile::parse(text, file.filename().string(), sandbox.sections());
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
    std::string text;
    if (!readInput(file, app::kMaxScriptBytes, text)) return false;
    auto parsed = app::parseScript(text, file.string());
    if (!parsed) {
        std::fprintf(stderr, "stunt: %s\n", parsed.error().c_str());
        return false;
    }
    commands = std::move(*parsed);
    return true;
}

// Windowed: the sound device, or silence (standard error says which, outside the trace, which a
// recorded window session and its headless replay share); headless: the offline mix when asked
// for. False after saying why the offline mix cannot start.
bool openAudio(const Options& options) {
    if (!options.headless) {
        if (const auto device = engine::Audio::openDevice())
            std::fprintf(stderr, "stunt: sound plays through %s\n", device->c_str());
        else
            std::fprintf(stderr, "stunt: %s; the game plays without sound\n", device.error().c_str());
    } else if (!options.audioOut.empty()) {
        if (const engine::Status opened = engine::Audio::openOffline({}); !opened) {
            std::fprintf(stderr, "stunt: --audio-out: %s\n", opened.error().c_str());
            return false;
        }
    }
    engine::Audio::loadSounds();
    game::SoundSwitches::apply();
    return true;
}

bool writeAudio(const std::filesystem::path& file) {
    const engine::Bytes wav = engine::encodeWav(engine::Audio::offlineMix());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    if (!out) std::fprintf(stderr, "stunt: cannot write the sound to %s\n", file.string().c_str());
    return bool(out);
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
    if (!options.headless && !options.audioOut.empty()) {
        std::fprintf(stderr, "stunt: --audio-out needs --headless (the window plays through the sound device)\n");
        return 2;
    }
    if (!options.record.empty() && (options.headless || options.autopilotLevel)) {
        std::fprintf(stderr, "stunt: --record records a player in the window (leave out --headless and --autopilot)\n");
        return 2;
    }
    if (!options.documents.empty() && !options.server.empty()) {
        std::fprintf(stderr, "stunt: --documents and --server name two sources of the documents; give one\n");
        return 2;
    }
    if (options.assetFolder.empty()) options.assetFolder = defaultAssetFolder(argv[0]);
    if (std::error_code error; !std::filesystem::is_directory(options.assetFolder, error)) {
        std::fprintf(stderr, "stunt: the asset folder %s is missing or not a folder\n",
                     options.assetFolder.string().c_str());
        return 2;
    }
    std::vector<app::ScriptCommand> commands;
    if (!options.script.empty() && !loadScript(options.script, commands)) return 2;
    // A recorded session brings the frame times of its window.
    app::RecordedTimes recorded = app::takeRecordedTimes(commands);
    const bool replay = !recorded.frames.empty();
    if (replay && !options.headless) {
        std::fprintf(stderr, "stunt: %s is a recorded session; it replays headless (add --headless)\n",
                     options.script.string().c_str());
        return 2;
    }
    std::unique_ptr<app::SessionRecorder> recorder;
    if (!options.record.empty()) {
        auto opened = app::SessionRecorder::open(options.record);
        if (!opened) {
            std::fprintf(stderr, "stunt: %s\n", opened.error().c_str());
            return 2;
        }
        recorder = std::move(*opened);
    }
    auto record = [&recorder](const app::ScriptCommand& command) { recorder->record(command); };
    std::string settingsText;
    if (!options.settingsFile.empty() && !readInput(options.settingsFile, kMaxSettingsBytes, settingsText)) return 2;
    if (options.dataFolder.empty()) options.dataFolder = defaultDataFolder();
    if (options.dataFolder.empty()) {
        std::fprintf(stderr, "stunt: no home folder to keep the game's data in; choose one with --data DIR\n");
        return 2;
    }

    engine::RuntimeSettings settings;
    settings.randomSeed = options.seed;
    // A replay's commands run as each frame reads its input, where the window read the player's.
    std::optional<app::ScriptPlayer> script;
    auto backend = replay ? engine::Result<app::RunBackend>(app::RunBackend{
                                std::make_unique<app::ReplayClock>(std::move(recorded), settings.backgroundWaitCap),
                                std::make_unique<app::ReplayBackend>([&script](double now) { script->runDue(now); })})
                          : app::openBackend(options.headless, recorder ? std::function(record) : nullptr);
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
    if (const engine::Status locked = engine::Files::lockDataFolder(); !locked) {
        std::fprintf(stderr, "stunt: %s\n", locked.error().c_str());
        return 1;
    }
    if (const engine::Status opened = engine::Prefs::open(options.dataFolder / engine::kPrefsFileName); !opened) {
        std::fprintf(stderr, "stunt: %s\n", opened.error().c_str());
        return 1;
    }
    if (!options.settingsFile.empty() && !applySettings(options.settingsFile, settingsText)) return 2;
    if (options.offline) platform::Device::setReachability(platform::Reachability::NotReachable);
    if (!openAudio(options)) return 1;
    if (!options.headless) app::chooseGraphics(*window, options.graphics);
    if (!options.headless || replay) app::letThePlayerAct();

    if (!options.documents.empty())
        app::checkDocumentFolder(options.documents,
                                 options.assetFolder / (std::string(sdk::build::kGameId) + "UserDetails.xml"),
                                 platform::Device::settings().platform);
    demo::DemoServer server;
    if (!options.server.empty()) {
        engine::WebRequest::routeAddress(demo::documentsAddress(), options.server);
    } else if (!options.offline) {
        demo::DemoServerSettings serverSettings;
        serverSettings.documentsOnly = options.documentsOnly;
        const auto folder = options.documents.empty() ? options.assetFolder / "server" : options.documents;
        if (const engine::Status started = server.start(folder, serverSettings); !started)
            std::fprintf(stderr, "stunt: %s; the configuration documents will not download\n", started.error().c_str());
    }
    app::setDocumentServer(options.server.empty() ? demo::documentsAddress() : options.server);

    scenes::addBuildList();
    script.emplace(
        std::move(commands),
        app::ScriptHooks{
            .autopilot = game::Autopilot::engage,
            .screenshot = [&runtime](const std::string& file) { return runtime.backend().requestScreenshot(file); },
            .played = recorder ? std::function(record) : nullptr});
    std::optional<app::AutopilotRun> autopilot;
    if (options.autopilotLevel) autopilot.emplace(*options.autopilotLevel);
    // When the script's commands are due between frames: a replay's after a frame are the ones its
    // recording stamped just after the frame's start (SessionRecorder::record).
    auto betweenFrames = [&] {
        return replay ? std::nextafter(runtime.clock().now(), std::numeric_limits<double>::infinity())
                      : engine::Time::realtimeSinceStartup();
    };
    // Worker results reach a replay in the frames that received them in the window.
    if (replay) engine::Background::keepFinished(true);
    if (recorder)
        engine::Background::setHandOverListener([&recorder](std::uint64_t job) { recorder->recordResult(job); });
    runtime.start(0);
    script->runDue(betweenFrames());
    while (!engine::Application::quitRequested() &&
           (!options.seconds || engine::Time::realtimeSinceStartup() < *options.seconds)) {
        if (recorder) recorder->frameBegins();
        runtime.step();
        if (recorder) recorder->frameEnded(runtime.clock().now());
        script->runDue(betweenFrames());
        if (autopilot) autopilot->step();
    }
    if (!options.screenshot.empty() && runtime.backend().requestScreenshot(options.screenshot.string()))
        runtime.backend().render();
    if (!options.audioOut.empty() && !writeAudio(options.audioOut)) return 1;
    std::fflush(stdout);
    // What the run fetched from the demo server, for whoever checks what came from caches.
    for (const std::string& line : server.answered()) std::fprintf(stderr, "demo server answered %s\n", line.c_str());
    for (const std::string& line : server.missing())
        std::fprintf(stderr, "demo server had no file for %s\n", line.c_str());
    engine::Prefs::close();
    if (recorder) {
        engine::Background::setHandOverListener(nullptr);
        if (const engine::Status written = recorder->finish(); !written) {
            std::fprintf(stderr, "stunt: %s\n", written.error().c_str());
            return 1;
        }
    }
    return 0;
}
