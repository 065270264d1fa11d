#include "tests/support/program_test.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

namespace testing_support {

namespace {

// The word in single quotes for the shell; a quote inside is closed, escaped and reopened.
std::string shellQuoted(const std::string& word) {
    std::string out = "'";
    // The word it's becomes 'it'\''s', which the shell reads as one word.
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

void ProgramTest::SetUp() { folder_.emplace("stunt-program"); }

void ProgramTest::TearDown() { folder_.reset(); }

ProgramOutcome ProgramTest::run(const std::string& program, const std::vector<std::string>& args,
                                const std::string& input) const {
    return runCommand(program, args, input, "");
}

// A windowed game differs from a headless one in its GL driver, so its run pins what the driver
// would otherwise take from the machine. Mesa's software renderer starts one render thread per
// core; at exit the sanitizer build's leak check stops every thread of the process from a tracer
// thread, and with the driver's threads that tracer was seen to crash ("Tracer caught signal 11",
// exit status 1) on one machine and pass on another. The driver's EGL start-up also keeps an
// allocation the check reports as the program's. So a windowed run goes without the leak check
// (the headless runs check the same game code for leaks; the in-process window tests go without
// it too, tests/window/window_test.cpp), and the driver
// renders on a fixed number of threads, so the run is the same on 2 cores as on 64, with one
// graphics preset.
ProgramOutcome ProgramTest::runWindowed(const std::string& program, const std::vector<std::string>& args,
                                        Graphics graphics) const {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    std::string asan = inherited && *inherited ? std::string(inherited) + ":" : std::string();
    asan += "detect_leaks=0";
    // The low preset, as the in-process window tests draw, rather than what a measurement of a
    // busy machine would choose.
    std::vector<std::string> pinned = args;
    if (graphics == Graphics::PinnedLow) pinned.insert(pinned.end(), {"--graphics", "low"});
    return runCommand(program, pinned, "",
                      "env SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 ASAN_OPTIONS=" + shellQuoted(asan) + " ");
}

ProgramOutcome ProgramTest::runCommand(const std::string& program, const std::vector<std::string>& args,
                                       const std::string& input, const std::string& environment) const {
    const std::filesystem::path in = folder() / "stdin.txt", out = folder() / "stdout.txt",
                                err = folder() / "stderr.txt";
    std::ofstream(in, std::ios::binary) << input;
    std::string command = environment + shellQuoted(program);
    for (const std::string& arg : args) command.append(" ").append(shellQuoted(arg));
    command.append(" < ").append(shellQuoted(in.string()));
    command.append(" > ").append(shellQuoted(out.string()));
    command.append(" 2> ").append(shellQuoted(err.string()));
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

}  // namespace testing_support
