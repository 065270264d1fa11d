// The game executable. For now it runs the engine's demo scene headless and prints its trace:
//
//     stunt --headless --seconds 5 --data /tmp/stunt-data

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/demo_scene.h"
#include "engine/application.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/trace.h"

namespace {

struct Options {
    bool headless = false;
    double seconds = 10.0;
    std::filesystem::path dataFolder = "data";
    std::filesystem::path assetFolder;  // empty: the "assets" folder of the build tree
};

// The build puts the asset folder beside the folder of the executable (build/<kind>/assets).
std::filesystem::path defaultAssetFolder(const char* argv0) {
    std::error_code error;
    auto executable = std::filesystem::canonical("/proc/self/exe", error);
    if (error) executable = std::filesystem::absolute(argv0);
    return executable.parent_path().parent_path() / "assets";
}

void printUsage() {
    std::puts(
        "usage: stunt [--headless] [--seconds S] [--data DIR] [--assets DIR]\n"
        "  --headless    run without a window on a virtual clock and print the trace\n"
        "  --seconds S   run S seconds of virtual time, then quit (default 10)\n"
        "  --data DIR    persistent data folder (default ./data)\n"
        "  --assets DIR  asset folder (default: the build's asset folder)");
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
        } else if (arg == "--seconds" && hasValue) {
            if (!parseSeconds(argv[++i], options.seconds)) {
                std::fprintf(stderr, "stunt: --seconds needs a number of seconds, not '%s'\n", argv[i]);
                return false;
            }
        } else if (arg == "--data" && hasValue) {
            options.dataFolder = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            options.assetFolder = argv[++i];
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

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;
    if (!options.headless) {
        // The window comes with the windowed backend; until then every run is headless.
        std::fprintf(stderr, "stunt: no window yet, running headless\n");
    }

    if (options.assetFolder.empty()) options.assetFolder = defaultAssetFolder(argv[0]);

    engine::RuntimeSettings settings;
    settings.randomSeed = 1;  // headless runs repeat exactly
    engine::Runtime runtime(settings);
    engine::Files::configure({.assetFolder = options.assetFolder, .dataFolder = options.dataFolder});
    if (const engine::Status opened = engine::Prefs::open(options.dataFolder / engine::kPrefsFileName); !opened) {
        std::fprintf(stderr, "stunt: %s\n", opened.error().c_str());
        return 1;
    }
    engine::Trace::setListener([](double seconds, std::string_view kind, std::string_view text) {
        const std::string line = engine::Trace::format(seconds, kind, text);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    });

    demo::addScenes();
    runtime.start(0);
    while (!engine::Application::quitRequested() && engine::Time::realtimeSinceStartup() < options.seconds)
        runtime.step();
    std::fflush(stdout);
    engine::Prefs::close();
    return 0;
}
