#include "tests/support/program_test.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

namespace testing_support {

namespace {

// The word in single quotes for the shell; a quote inside is closed, escaped and reopened.
std::string shellQuoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

void ProgramTest::SetUp() {
    folder_ = testFolder("stunt-program");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
}

void ProgramTest::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

ProgramOutcome ProgramTest::run(const std::string& program, const std::vector<std::string>& args,
                                const std::string& input) const {
    const std::filesystem::path in = folder_ / "stdin.txt", out = folder_ / "stdout.txt", err = folder_ / "stderr.txt";
    std::ofstream(in, std::ios::binary) << input;
    std::string command = shellQuoted(program);
    for (const std::string& arg : args) command += " " + shellQuoted(arg);
    command += " < " + shellQuoted(in.string()) + " > " + shellQuoted(out.string()) + " 2> " +
               shellQuoted(err.string());
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

}  // namespace testing_support
