/*
 * Runs a program through the shell with its three standard streams redirected to files in the
 * scratch folder, then returns its exit status and what it wrote.
 */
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

void ProgramTest::SetUp() {
    folder_.emplace("stunt-program");
}

void ProgramTest::TearDown() {
    folder_.reset();
}

ProgramOutcome ProgramTest::run(const std::string& program, const std::vector<std::string>& args,
                                const std::string& input) const {
    const std::filesystem::path in = folder() / "stdin.txt", out = folder() / "stdout.txt", err = folder() / "stderr.txt";
    // The temporary stream closes at the end of this statement, so the input is fully written
    // before the program starts.
    std::ofstream(in, std::ios::binary) << input;
    std::string command = shellQuoted(program);
    for (const std::string& arg : args) command.append(" ").append(shellQuoted(arg));
    command.append(" < ").append(shellQuoted(in.string()));
    command.append(" > ").append(shellQuoted(out.string()));
    command.append(" 2> ").append(shellQuoted(err.string()));
    const int raw = std::system(command.c_str());
    // Another run in the same test overwrites these files, so the outcome carries copies.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

}  // namespace testing_support
